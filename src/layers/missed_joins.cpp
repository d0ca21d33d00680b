#include "layers/missed_joins.h"

#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran {

void MissedJoins::Report(Progress& progress, std::string_view utf8Label) const {
  if (count_ == 0) return;
  std::string line = Sjis(utf8Label) + ": ";
  AppendInt(line, count_);
  line += " (";
  for (size_t i = 0; i < names_.size(); ++i) {
    if (i > 0) line += ", ";
    line += names_[i];
  }
  if (count_ > static_cast<int64_t>(names_.size())) line += ", ...";
  line += ")";
  progress.AddLine(line);
}

}  // namespace velmaran

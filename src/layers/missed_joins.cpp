#include "layers/missed_joins.h"

#include <algorithm>

#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::layers {

void MissedJoins::Add(std::string_view name, std::string_view place) {
  ++count_;
  if (names_.size() >= kNamesShown) return;
  std::string shown(name);
  if (!place.empty()) {
    static const std::string open = toolkit::Sjis("（");
    static const std::string close = toolkit::Sjis("）");
    shown.append(open).append(place).append(close);
  }
  if (std::find(names_.begin(), names_.end(), shown) == names_.end()) names_.push_back(std::move(shown));
}

void MissedJoins::Report(run::Progress& progress, std::string_view utf8What) const {
  if (count_ == 0) return;
  std::string line = toolkit::Sjis(utf8What);
  line.push_back(' ');
  toolkit::AppendInt(line, count_);
  line.append(toolkit::Sjis(" 件: "));
  static const std::string separator = toolkit::Sjis("、");
  for (size_t i = 0; i < names_.size(); ++i) {
    if (i > 0) line.append(separator);
    line.append(names_[i]);
  }
  if (names_.size() == kNamesShown && count_ > static_cast<int64_t>(kNamesShown))
    line.append(toolkit::Sjis(" ほか"));
  progress.AddWarning(line);
}

}  // namespace velmaran::layers

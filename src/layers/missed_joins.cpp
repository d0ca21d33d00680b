/*
 * Collects the misses of one layer for a single warning. Every call to Add is counted, but only
 * the first few distinct name-and-place texts are kept for the report.
 */
#include "layers/missed_joins.h"

#include <algorithm>

#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::layers {

void MissedJoins::Add(std::string_view name, std::string_view place) {
  ++count_;
  // Once the list is full, nothing more is formatted, though the count still grows.
  if (names_.size() >= kNamesShown) return;
  std::string shown(name);
  if (!place.empty()) {
    static const std::string open = toolkit::Sjis("（");
    static const std::string close = toolkit::Sjis("）");
    shown.append(open).append(place).append(close);
  }
  // A name met again at the same place is counted but listed once. The same name at a different
  // place is listed as a separate entry.
  if (std::find(names_.begin(), names_.end(), shown) == names_.end()) names_.push_back(std::move(shown));
}

void MissedJoins::Report(run::Progress& progress, std::string_view utf8What) const {
  if (count_ == 0) return;
  using toolkit::UserText;
  UserText line = UserText::FromUtf8(utf8What) + UserText::FromUtf8(" ") + UserText::FromNumber(count_) +
                  UserText::FromUtf8(" 件: ");
  for (size_t i = 0; i < names_.size(); ++i) {
    if (i > 0) line += UserText::FromUtf8("、");
    line += UserText::FromCp932(names_[i]);
  }
  // "ほか" is appended only when the list is full and more misses were counted than listed. Repeated
  // names count toward this as well.
  if (names_.size() == kNamesShown && count_ > static_cast<int64_t>(kNamesShown))
    line += UserText::FromUtf8(" ほか");
  progress.AddWarning(line);
}

}  // namespace velmaran::layers

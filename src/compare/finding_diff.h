#pragma once
// The check's findings of both deliveries side by side: fixed (found in the
// old one only), new (in the new one only) and remaining (in both). A
// finding is the same in both when its item, parcel key and point name are:
// its line and the values in its message may move with the edits.
#include <span>

#include "check/finding.h"
#include "compare/change_list.h"

namespace velmaran::compare {

void DiffFindings(std::span<const check::Finding> olds, std::span<const check::Finding> news,
                  ChangeList& changes);

// The key a finding is matched by.
struct FindingKey {
  std::string_view code;
  std::string_view oaza, koaza, lot;
  std::string_view pointName;
  auto operator<=>(const FindingKey&) const = default;
};
FindingKey KeyOfFinding(const check::Finding& finding);

}  // namespace velmaran::compare

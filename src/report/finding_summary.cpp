#include "report/finding_summary.h"

#include "check/check_items.h"
#include "report/finding_text.h"

namespace velmaran::report {

FindingSummary SummarizeFindings(std::span<const check::Finding> findings) {
  FindingSummary summary;
  for (const check::CheckItem& item : check::kCheckItems)
    summary.items.push_back({item.code, item.utf8Name, {}});
  for (const check::Finding& finding : findings) {
    ItemCounts* counts = nullptr;
    for (ItemCounts& item : summary.items) {
      if (item.code == finding.code) {
        counts = &item;
        break;
      }
    }
    if (counts == nullptr) counts = &summary.items.emplace_back(ItemCounts{finding.code, {}, {}});
    ++counts->counts[SeverityIndex(finding.severity)];
    ++summary.totals[SeverityIndex(finding.severity)];
  }
  return summary;
}

}  // namespace velmaran::report

/*
 * Counts findings by item and severity, either from the check's totals when they are given or by
 * counting the listed findings. Both ways start from every known item at zero, so items without
 * findings still appear.
 */
#include "report/finding_summary.h"

#include "check/check_items.h"
#include "report/finding_text.h"

namespace velmaran::report {

FindingSummary SummarizeFindings(std::span<const check::Finding> findings,
                                 std::span<const check::ItemTotal> found) {
  FindingSummary summary;
  summary.listed = static_cast<int64_t>(findings.size());
  for (const check::CheckItem& item : check::kCheckItems)
    summary.items.push_back({item.code, item.utf8Name, {}});
  // From totals, a code missing from the item table adds to the severity totals only and gets no
  // row of its own.
  if (!found.empty()) {
    for (const check::ItemTotal& total : found) {
      for (ItemCounts& item : summary.items) {
        if (item.code != total.code) continue;
        item.counts[SeverityIndex(total.severity)] += total.found;
        item.listed += total.listed;
      }
      summary.totals[SeverityIndex(total.severity)] += total.found;
    }
    return summary;
  }
  for (const check::Finding& finding : findings) {
    ItemCounts* counts = nullptr;
    for (ItemCounts& item : summary.items) {
      if (item.code == finding.code) {
        counts = &item;
        break;
      }
    }
    // When counting, unknown codes are appended in order of first occurrence, with an empty name.
    if (counts == nullptr) counts = &summary.items.emplace_back(ItemCounts{finding.code, {}, {}});
    ++counts->counts[SeverityIndex(finding.severity)];
    ++counts->listed;
    ++summary.totals[SeverityIndex(finding.severity)];
  }
  return summary;
}

}  // namespace velmaran::report

#pragma once
// The counts every report shows: findings by item and severity, and in total.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "check/finding_sink.h"

namespace velmaran::report {

using SeverityCounts = std::array<int64_t, 3>;  // by SeverityIndex

struct ItemCounts {
  std::string_view code;
  std::string_view utf8Name;  // empty for a code the item table does not know
  SeverityCounts counts{};
  int64_t listed = 0;  // of them in the list
};

struct FindingSummary {
  // Every known item in the table's order, found or not, then codes the
  // table does not know in the order they first occur.
  std::vector<ItemCounts> items;
  SeverityCounts totals{};
  int64_t listed = 0;  // findings in the list, fewer than the counts where the list was cut
};

// The counts of the findings listed or, when the check's counts are given
// (CheckResult::totals), of every finding found.
FindingSummary SummarizeFindings(std::span<const check::Finding> findings,
                                 std::span<const check::ItemTotal> found = {});

inline int64_t Total(const SeverityCounts& counts) { return counts[0] + counts[1] + counts[2]; }

}  // namespace velmaran::report

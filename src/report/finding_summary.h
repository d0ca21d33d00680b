#pragma once
// The counts every report shows: findings by item and severity, and in total.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "check/finding.h"

namespace velmaran::report {

using SeverityCounts = std::array<int64_t, 3>;  // by SeverityIndex

struct ItemCounts {
  std::string_view code;
  std::string_view utf8Name;  // empty for a code the item table does not know
  SeverityCounts counts{};
};

struct FindingSummary {
  // Every known item in the table's order, found or not, then codes the
  // table does not know in the order they first occur.
  std::vector<ItemCounts> items;
  SeverityCounts totals{};
};

FindingSummary SummarizeFindings(std::span<const check::Finding> findings);

inline int64_t Total(const SeverityCounts& counts) { return counts[0] + counts[1] + counts[2]; }

}  // namespace velmaran::report

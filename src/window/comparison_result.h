#pragma once
// What the window shows once a comparison has been made: its outcome, the
// deliveries compared, the changes themselves when no report was asked for,
// the counts of each kind of change, and the places its buttons open.
#include <cstddef>
#include <string>
#include <vector>

#include "app/delivery_comparison.h"
#include "compare/comparison.h"

namespace velmaran::window {

struct ComparisonResult {
  std::vector<std::string> summary;  // lines for the log, UTF-8
  size_t dataChanges = 0;            // 0: the deliveries hold the same data
  std::string reportFolder;          // UTF-8 file-system names; empty without a report
  std::string report;
};

// The log lists at most this many changes; the report lists them all.
inline constexpr size_t kChangesListedInLog = 1000;

// The names as the comparison took them (code page 932) and what it found.
ComparisonResult SummariseComparison(const app::DeliveryComparisonFiles& files,
                                     const compare::Comparison& comparison);

}  // namespace velmaran::window

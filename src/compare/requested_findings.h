#pragma once
// A correction request: the check's CSV report of the old delivery, perhaps
// filtered by the inspector to the findings to be corrected. Each requested
// finding is done when the new delivery no longer has it; a change that no
// requested finding concerns (by parcel, point or place) is unrequested.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "check/finding.h"
#include "compare/change_list.h"

namespace velmaran::compare {

struct RequestedFinding {
  uint32_t csvLine = 0;  // its line in the request file
  std::string code;      // 項目コード
  uint32_t line = 0;     // 行 in the old delivery
  std::optional<check::ParcelKey> key;
  std::string pointName;
  std::optional<check::MapPoint> place;
  std::string message;
};

// Reads the request file (code page 932 CSV, as the check writes it or as a
// spreadsheet saves it again). A RunError naming the file when it cannot be
// read or has no 項目コード column.
std::vector<RequestedFinding> ReadRequestedFindings(const std::string& cp932Path);

// Adds one row for each requested finding (済 or 未済) and marks the changes
// that no request concerns.
void MarkRequests(std::span<const RequestedFinding> requests, std::span<const check::Finding> newFindings,
                  ChangeList& changes);

}  // namespace velmaran::compare

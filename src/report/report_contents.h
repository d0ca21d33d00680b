#pragma once
// What a report is made of: the district it describes, its findings and, for
// the map of the HTML report, the parcels' outlines.
#include <span>
#include <string>

#include "check/district_outline.h"
#include "check/finding.h"

namespace velmaran::report {

struct ReportContents {
  std::string districtName;  // code page 932: the name the district's header gives; may be empty
  std::string dataSetName;   // code page 932: the base name of its files ("MIHON"); may be empty
  std::span<const check::Finding> findings;
  const check::DistrictOutline* outline = nullptr;  // null: the HTML report draws no parcels
};

}  // namespace velmaran::report

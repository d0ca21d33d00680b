#pragma once
// What a report is made of: the district it describes, its findings and, for
// the map of the HTML report, the parcels' outlines; and what a correction
// request states about the check itself (who made the data, when it was
// checked, which files were there).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "check/district_outline.h"
#include "check/finding.h"
#include "check/finding_sink.h"

namespace velmaran::report {

// An input file of the data set as the check found it.
struct InputFileFacts {
  std::string name;      // code page 932, without its folder ("MIHON.pnt")
  bool present = false;  // false: not there, so not checked (未検査)
  int64_t bytes = -1;    // its size; -1 when unknown
  int64_t records = -1;  // records read; -1 when unknown
};

struct ReportContents {
  std::string districtName;  // code page 932: the name the district's header gives; may be empty
  std::string dataSetName;   // code page 932: the base name of its files ("MIHON"); may be empty
  std::span<const check::Finding> findings;
  const check::DistrictOutline* outline = nullptr;  // null: the HTML report draws no parcels
  // Every finding found by item (CheckResult::totals), for counts that stay
  // whole where the list was cut; empty: the list's own counts.
  std::span<const check::ItemTotal> found;
  std::string author;                  // code page 932: 作成者 of the header; may be empty
  std::string checkedAt;               // ASCII, local time of the check ("2026-12-17 19:47"); may be empty
  std::vector<InputFileFacts> inputs;  // in the order the conversion reads them; may be empty
};

// The program's version ("1.4.0"), as reports name it.
std::string_view ProgramVersion();

}  // namespace velmaran::report

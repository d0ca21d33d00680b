#pragma once
// The integrity check as the program runs it: on its own, writing a report
// of the user's choice and the findings' point layer beside it; and beside
// every conversion, writing <prefix>Check.csv and <prefix>Check.mif/.mid next
// to the workspace and ending the progress with one summary line.
#include <cstdint>
#include <string>
#include <vector>

#include "app/data_set_files.h"
#include "check/check_data_set.h"
#include "run/run_state.h"
#include "run/session.h"
#include "toolkit/user_text.h"

namespace velmaran::app {

// Findings by severity, every one found (listed in the report or not).
struct CheckCounts {
  int64_t errors = 0;
  int64_t warnings = 0;
  int64_t infos = 0;
};

inline CheckCounts CountsOf(const check::CheckResult& result) {
  return {result.errors, result.warnings, result.infos};
}

// Checks the data set of a header file without converting it. With a report
// name, writes the report in the format its extension asks for (.csv, .json,
// .html, .htm) and <prefix>Check.mif/.mid in the report's folder. Names are
// code page 932. A RunError naming the file when the header file does not
// open, a read fails or a file cannot be written.
check::CheckResult CheckHeaderFile(const std::string& headerName, const std::string& reportName,
                                   toolkit::DiskSpace* disk = nullptr, const check::CheckRules& rules = {});

// The check's name beside a conversion's workspace: "<prefix>Check.csv".
std::string ConversionReportName(const run::RunNames& names);
// Its workbook beside it: "<prefix>Check.xlsx".
std::string ConversionWorkbookName(const run::RunNames& names);

// Writes what a conversion's check found beside its workspace: the CSV report
// (which scripts read; kept as it was), the workbook of the same findings
// for a correction request, and the layer of findings in the district's
// coordinate system, which the workspace and the project list over the map
// (when the run has a map).
void WriteConversionCheck(const check::CheckResult& result, const DataSetFiles& files, run::Run& run);

// What the check found of text that is not code page 932, said again as the
// conversion's warnings, since the layers then carry other characters: one
// warning a file, "<folder><file>:<line>: <message>", with the number of its
// other lines listed.
std::vector<toolkit::UserText> EncodingWarnings(const check::CheckResult& result,
                                                const std::string& inputFolder);

// The date and time of the check for its reports, local time ("2026-12-17 19:47"); when the
// environment gives SOURCE_DATE_EPOCH (seconds since 1970), that moment in UTC, so that a run
// can be repeated byte for byte.
std::string CheckDateText();

}  // namespace velmaran::app

#pragma once
// The integrity check as the program runs it: on its own, writing a report
// of the user's choice and the findings' point layer beside it; and beside
// every conversion, writing <prefix>Check.csv and <prefix>Check.mif/.mid next
// to the workspace and ending the progress with one summary line.
#include <cstdint>
#include <string>

#include "check/check_data_set.h"
#include "run/run_state.h"
#include "run/session.h"

namespace velmaran {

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
                                   DiskSpace* disk = nullptr, const check::CheckRules& rules = {});

// The check's name beside a conversion's workspace: "<prefix>Check.csv".
std::string ConversionReportName(const RunNames& names);

// Writes what a conversion's check found beside its workspace (the report and
// the layer of findings, in the district's coordinate system).
void WriteConversionCheck(const check::CheckResult& result, Run& run);

}  // namespace velmaran

#pragma once
// What the window shows once an interactive run has succeeded: a summary at
// the end of the log (what was written where, each warning again, the check's
// counts) and the places its buttons open.
#include <string>
#include <vector>

#include "app/data_set_check.h"
#include "toolkit/user_text.h"

namespace velmaran::window {

struct RunResult {
  std::vector<std::string> summary;  // lines for the log, UTF-8
  std::string outputFolder;          // UTF-8 file-system names
  std::string checkReport;
};

// The header and workspace names as the run took them (code page 932), the
// warnings it gave (without their mark) and the check's counts.
RunResult SummariseRun(const std::string& cp932Header, const std::string& cp932Workspace,
                       const std::vector<toolkit::UserText>& warnings, const app::CheckCounts& counts);

}  // namespace velmaran::window

#pragma once
// What a worker of a batch tells the batch about its district: a small file
// the batch names with --worker-report, written whole by the worker as its
// run ends (converted or stopped) and read by the batch once the worker has
// ended. Its lines, ended by LF:
//
//   velmaran-worker-report 2
//   converted                       or   stopped
//   check <errors> <warnings> <infos>    (converted only)
//   warning <text>                       one per warning of the run, in order
//   message <text>                       why it stopped (stopped only)
//
// A text is the user's text as the run made it (toolkit/user_text.h), its code
// page 932 bytes, with "\" written "\\", a line feed "\n" and a carriage return
// "\r"; the batch converts it where it shows it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_set_check.h"
#include "toolkit/user_text.h"

namespace velmaran::cli {

struct WorkerReport {
  bool converted = false;
  app::CheckCounts checked;           // what the check of the converted district found
  std::vector<toolkit::UserText> warnings;  // without their mark
  toolkit::UserText message;                // why the run stopped; empty when converted
};

std::string WorkerReportText(const WorkerReport& report);

// nullopt when the text is not a report of this form.
std::optional<WorkerReport> ParseWorkerReport(std::string_view text);

// Writes the report under the UTF-8 name, whole or not at all; false when it
// could not be written (the batch then knows only how the worker ended).
bool WriteWorkerReport(const std::string& utf8Path, const WorkerReport& report);

// The report under the UTF-8 name; nullopt when there is none (a worker that
// was killed, or could not write it) or it is not one.
std::optional<WorkerReport> ReadWorkerReport(const std::string& utf8Path);

}  // namespace velmaran::cli

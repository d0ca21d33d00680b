#pragma once
// The report for scripts: one UTF-8 JSON object.
#include "report/report_contents.h"
#include "toolkit/output_file.h"

namespace velmaran::report {

// {
//   "district": name, "dataSet": base name,
//   "summary": {"total": {"error": n, "warning": n, "info": n},
//               "items": [{"code", "name", "error", "warning", "info"}, ...]},
//   "findings": [{"code", "name", "severity" ("error", "warning", "info"),
//                 "severityName" ("エラー", ...), "file", "line", "oaza", "koaza", "lot",
//                 "point", "x" (northing, metres), "y" (easting), "message"}, ...]
// }
// A field a finding does not have is null. Every known item is in the
// summary, with zero counts when nothing was found.
void WriteJsonReport(OutputFile& json, const ReportContents& contents);

}  // namespace velmaran::report

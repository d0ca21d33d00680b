#pragma once
// The report for scripts: one UTF-8 JSON object.
#include "report/report_contents.h"
#include "toolkit/output_file.h"

namespace velmaran::report {

// {
//   "district": name, "dataSet": base name,
//   "summary": {"total": {"error": n, "warning": n, "info": n},
//               "items": [{"code", "name", "error", "warning", "info", "listed"}, ...],
//               "listed": n, "truncated": false},
//   "findings": [{"code", "name", "severity" ("error", "warning", "info"),
//                 "severityName" ("エラー", ...), "file", "line", "oaza", "koaza", "lot",
//                 "point", "x" (northing, metres), "y" (easting), "message"}, ...]
// }
// A field a finding does not have is null. Every known item is in the
// summary, with zero counts when nothing was found. The counts are of every
// finding found; "listed" says how many of them "findings" holds, of an item
// and in all, and "truncated" is true where that is fewer: the check keeps
// each item's first ones, and the rest show once those are mended and the
// data set is checked again.
void WriteJsonReport(toolkit::OutputFile& json, const ReportContents& contents);

}  // namespace velmaran::report

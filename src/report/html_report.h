#pragma once
// The report for people: one self-contained HTML page (no other file, no
// network) with the counts by item and severity, the list of findings
// (sortable, filterable) and a map of the district's parcels that shows the
// finding chosen in the list.
#include "report/report_contents.h"
#include "toolkit/output_file.h"

namespace velmaran::report {

void WriteHtmlReport(toolkit::OutputFile& html, const ReportContents& contents);

}  // namespace velmaran::report

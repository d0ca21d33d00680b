#pragma once
// The check's report as an Excel workbook: a sheet of findings with every
// column of a correction request (keys as text, so 地番 6-1 stays 6-1;
// areas, distances and coordinates as numbers), and a sheet of what was
// checked: the district, its maker, the date, the program, the input files
// and the counts by item and severity.
#include "report/report_contents.h"
#include "toolkit/output_file.h"

namespace velmaran::report {

void WriteXlsxReport(toolkit::OutputFile& xlsx, const ReportContents& contents);

}  // namespace velmaran::report

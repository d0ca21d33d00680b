/*
 * Picks a report format from the file name's extension and writes the whole report in it. The
 * extension is checked before the output file is created, so no file is made for an unknown name;
 * the writer for the format then fills the file, which is closed at the end.
 */
#include "report/report_file.h"

#include <algorithm>

#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/xlsx_report.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/output_file.h"
#include "toolkit/run_error.h"

namespace velmaran::report {

std::optional<ReportFormat> ReportFormatOf(std::string_view cp932Path) {
  const std::string name = toolkit::FilePart(cp932Path);
  // The extension follows the last dot, so "result.tar.csv" gives csv; a name with no dot has no
  // format.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string extension = name.substr(dot + 1);
  // Only ASCII A to Z are lowered, so "Report.HTM" matches htm.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (extension == "csv") return ReportFormat::Csv;
  if (extension == "json") return ReportFormat::Json;
  if (extension == "html" || extension == "htm") return ReportFormat::Html;
  if (extension == "xlsx") return ReportFormat::Xlsx;
  return std::nullopt;
}

void WriteReportFile(const std::string& cp932Path, const ReportContents& contents, toolkit::DiskSpace* disk) {
  const std::optional<ReportFormat> format = ReportFormatOf(cp932Path);
  if (!format) {
    throw toolkit::RunError(
        toolkit::UserText::FromName(cp932Path) +
        toolkit::UserText::FromUtf8(": 検査結果のファイルの形式が分かりません。拡張子を .csv、.json、.html、"
                                    ".xlsx のどれかにしてください"));
  }
  toolkit::OutputFile file;
  file.Create(cp932Path, disk);
  switch (*format) {
    // The CSV writer takes only the findings and the whole counts; the other formats take all the
    // contents.
    case ReportFormat::Csv: WriteCsvReport(file, contents.findings, contents.found); break;
    case ReportFormat::Json: WriteJsonReport(file, contents); break;
    case ReportFormat::Html: WriteHtmlReport(file, contents); break;
    case ReportFormat::Xlsx: WriteXlsxReport(file, contents); break;
  }
  file.Close();
}

}  // namespace velmaran::report

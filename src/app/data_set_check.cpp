#include "app/data_set_check.h"

#include "app/data_set_files.h"
#include "app/extent_scan.h"
#include "layers/hed_file.h"
#include "platform/file.h"
#include "report/check_layer.h"
#include "report/console_summary.h"
#include "report/report_file.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

// The check skips files that do not open, as the conversion does; but a
// check of a header file that is not there would find nothing and say all
// is well, so that stops it.
void RequireFile(const std::string& name) {
  platform::File file;
  platform::SystemError error;
  if (!file.OpenForReading(NativePath(name), error)) throw RunError(IoErrorMessage(name, error));
}

}  // namespace

check::CheckResult CheckHeaderFile(const std::string& headerName, const std::string& reportName,
                                   DiskSpace* disk, const check::CheckRules& rules) {
  const std::string inputBase = RemoveExtension(headerName);
  const DataSetFiles files(inputBase, headerName);
  // Found as the conversion finds it, whatever the case of its name.
  RequireFile(files.Path(".hed").empty() ? headerName : files.Path(".hed"));
  const std::optional<report::ReportFormat> format = report::ReportFormatOf(reportName);
  if (!reportName.empty() && !format)
    throw RunError(reportName + Sjis(": 報告書の名前は .csv、.json、.html か .htm で終わります"));
  check::CheckOptions options;
  options.rules = rules;
  options.wantOutline = format == report::ReportFormat::Html;  // only its map draws the parcels
  check::CheckResult result = check::CheckDataSet(
      inputBase, [&files](std::string_view extension) { return files.Path(extension); }, options);
  if (reportName.empty()) return result;

  const DistrictHeader header = ReadDistrictHeader(files.Path(".hed"));
  report::ReportContents contents;
  contents.districtName = header.name;
  contents.dataSetName = FilePart(inputBase);
  contents.findings = result.findings;
  contents.outline = &result.outline;
  report::WriteReportFile(reportName, contents, disk);
  const LayerExtent extent = GatherExtent(files);
  report::WriteCheckLayer(FolderPart(reportName), contents.dataSetName, {header.coordSys, extent},
                          result.findings, disk);
  return result;
}

std::string ConversionReportName(const RunNames& names) { return names.TablePrefix + "Check.csv"; }

void WriteConversionCheck(const check::CheckResult& result, Run& run) {
  const std::string reportName = ConversionReportName(run.Names);
  report::ReportContents contents;
  contents.dataSetName = run.Names.TablePrefix;
  contents.findings = result.findings;
  report::WriteReportFile(run.Names.OutputFolder + reportName, contents, run.Disk);
  report::WriteCheckLayer(run.Names.OutputFolder, run.Names.TablePrefix, run.CoordSys(), result.findings,
                          run.Disk);
}

}  // namespace velmaran

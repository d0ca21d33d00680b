#include "app/data_set_check.h"

#include <cstdlib>
#include <ctime>

#include "app/data_set_files.h"
#include "app/extent_scan.h"
#include "app/run_inputs.h"
#include "layers/hed_file.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "report/check_layer.h"
#include "report/console_summary.h"
#include "report/report_file.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/layer_files.h"
#include "toolkit/output_lock.h"
#include "toolkit/run_error.h"

namespace velmaran::app {
namespace {

// The check skips files that do not open, as the conversion does; but a
// check of a header file that is not there would find nothing and say all
// is well, so that stops it.
void RequireFile(const std::string& name) {
  platform::File file;
  platform::SystemError error;
  if (!file.OpenForReading(toolkit::NativePath(name), error))
    throw toolkit::RunError(toolkit::IoErrorMessage(name, error));
}

constexpr std::string_view kInputExtensions[] = {".hed", ".tcp", ".pnt", ".atr", ".pol",
                                                 ".cos", ".und", ".lin", ".map"};

// The files of the set in the order the conversion reads them, each with its size; a file
// that is not there was not checked.
std::vector<report::InputFileFacts> InputFiles(const DataSetFiles& files, const std::string& inputBase) {
  std::vector<report::InputFileFacts> inputs;
  for (std::string_view extension : kInputExtensions) {
    const std::string& path = files.Path(extension);
    report::InputFileFacts facts;
    facts.name =
        path.empty() ? toolkit::FilePart(inputBase) + std::string(extension) : toolkit::FilePart(path);
    platform::File file;
    platform::SystemError error;
    if (!path.empty() && file.OpenForReading(toolkit::NativePath(path), error)) {
      facts.present = true;
      facts.bytes = static_cast<int64_t>(file.SizeAtOpen());
    }
    inputs.push_back(std::move(facts));
  }
  return inputs;
}

// The files of the set as a conversion read them: each with the size it had
// when the run opened it.
std::vector<report::InputFileFacts> InputFilesOfRun(const DataSetFiles& files, const run::Run& run) {
  std::vector<report::InputFileFacts> inputs;
  for (std::string_view extension : kInputExtensions) {
    const std::string& path = files.Path(extension);
    report::InputFileFacts facts;
    facts.name = path.empty() ? run.names.tablePrefix + std::string(extension) : toolkit::FilePart(path);
    for (const auto& [read, bytes] : run.bytesOfFile) {
      if (path.empty() || read != path) continue;
      facts.present = true;
      facts.bytes = static_cast<int64_t>(bytes);
    }
    inputs.push_back(std::move(facts));
  }
  return inputs;
}

// What the reports say of the check beside its findings.
report::ReportContents ContentsOf(const check::CheckResult& result, const layers::DistrictHeader& header,
                                  const std::string& inputBase) {
  report::ReportContents contents;
  contents.districtName = header.name;
  contents.author = header.author;
  contents.dataSetName = toolkit::FilePart(inputBase);
  contents.findings = result.findings;
  contents.found = result.totals;
  contents.checkedAt = CheckDateText();
  return contents;
}

}  // namespace

std::string CheckDateText() {
  // A date given for reproducible output (as build tools take it) is read as UTC.
  std::time_t now = std::time(nullptr);
  bool utc = false;
  if (const char* given = std::getenv("SOURCE_DATE_EPOCH"); given != nullptr && *given != '\0') {
    now = static_cast<std::time_t>(std::strtoll(given, nullptr, 10));
    utc = true;
  }
  const std::tm* parts = utc ? std::gmtime(&now) : std::localtime(&now);
  if (parts == nullptr) return {};
  char text[32];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", parts);
  return std::string(text, length);
}

check::CheckResult CheckHeaderFile(const std::string& headerName, const std::string& reportName,
                                   toolkit::DiskSpace* disk, const check::CheckRules& rules) {
  const std::string inputBase = toolkit::RemoveExtension(headerName);
  const DataSetFiles files(inputBase, headerName);
  // Found as the conversion finds it, whatever the case of its name.
  RequireFile(files.Path(".hed").empty() ? headerName : files.Path(".hed"));
  const std::optional<report::ReportFormat> format = report::ReportFormatOf(reportName);
  if (!reportName.empty() && !format)
    throw toolkit::RunError(
        toolkit::UserText::FromName(reportName) +
        toolkit::UserText::FromUtf8(": 報告書の名前は .csv、.json、.html、.htm か .xlsx で終わります"));
  // Checked and locked as a conversion's outputs are, before anything is
  // written: a conversion or a check into the same folder under the same
  // name refuses to start while this one writes.
  toolkit::OutputLock lock;
  if (!reportName.empty()) {
    const std::string prefix = toolkit::FilePart(inputBase);
    CheckFileName(reportName);
    RefuseInputAsOutput(
        files, headerName,
        {reportName, toolkit::LayerFileName(toolkit::FolderPart(reportName), prefix, "Check", ".mif"),
         toolkit::LayerFileName(toolkit::FolderPart(reportName), prefix, "Check", ".mid")});
    // A report's folder that is not there is named by the report, as a conversion names its workspace.
    const std::string folder = toolkit::FolderPart(reportName);
    if (const platform::PathKind kind =
            platform::KindOfPath(toolkit::NativePath(folder.empty() ? "." : folder));
        kind != platform::PathKind::Folder) {
      const platform::ErrorKind error = kind == platform::PathKind::Missing ? platform::ErrorKind::NotFound
                                                                            : platform::ErrorKind::NotAFolder;
      throw toolkit::RunError(toolkit::IoErrorMessage(reportName, {error, 0}));
    }
    lock.Take(toolkit::LayerFileName(folder, prefix, "", ".lock"));
  }
  check::CheckOptions options;
  options.rules = rules;
  options.wantOutline = format == report::ReportFormat::Html;  // only its map draws the parcels
  check::CheckResult result = check::CheckDataSet(
      inputBase, [&files](std::string_view extension) { return files.Path(extension); }, options);
  if (reportName.empty()) return result;

  const layers::DistrictHeader header = layers::ReadDistrictHeader(files.Path(".hed"));
  report::ReportContents contents = ContentsOf(result, header, inputBase);
  contents.inputs = InputFiles(files, inputBase);
  contents.outline = &result.outline;
  report::WriteReportFile(reportName, contents, disk);
  const toolkit::LayerExtent extent = GatherExtent(files);
  report::WriteCheckLayer(toolkit::FolderPart(reportName), contents.dataSetName, {header.coordSys, extent},
                          result.findings, disk);
  return result;
}

std::vector<toolkit::UserText> EncodingWarnings(const check::CheckResult& result,
                                                const std::string& inputFolder) {
  using toolkit::UserText;
  struct FileFindings {
    const check::Finding* first;
    int64_t more;
  };
  std::vector<FileFindings> byFile;  // in the order of the findings, which is the files' order
  for (const check::Finding& finding : result.findings) {
    if (finding.code != "encoding") continue;
    if (!byFile.empty() && byFile.back().first->file == finding.file) {
      ++byFile.back().more;
    } else {
      byFile.push_back({&finding, 0});
    }
  }
  std::vector<UserText> warnings;
  for (const FileFindings& each : byFile) {
    const check::Finding& finding = *each.first;
    UserText warning = UserText::FromName(inputFolder + finding.file);
    if (finding.line > 0) warning += UserText::FromUtf8(":") + UserText::FromNumber(finding.line);
    warning += UserText::FromUtf8(": ") + finding.message;
    if (each.more > 0)
      warning +=
          UserText::FromUtf8("（ほかに ") + UserText::FromNumber(each.more) + UserText::FromUtf8(" 行）");
    warnings.push_back(std::move(warning));
  }
  return warnings;
}

std::string ConversionReportName(const run::RunNames& names) { return names.tablePrefix + "Check.csv"; }

std::string ConversionWorkbookName(const run::RunNames& names) { return names.tablePrefix + "Check.xlsx"; }

void WriteConversionCheck(const check::CheckResult& result, const DataSetFiles& files, run::Run& run) {
  // What the run read: the check alone reads the header again, a conversion reads each file once.
  layers::DistrictHeader header;
  header.name = run.districtName;
  header.author = run.districtAuthor;
  report::ReportContents contents = ContentsOf(result, header, run.names.inputBase);
  contents.inputs = InputFilesOfRun(files, run);
  // The records the conversion read of each file (a check alone counts none).
  for (size_t i = 0; i < contents.inputs.size(); ++i) {
    for (const auto& [extension, records] : run.recordsOfFile) {
      if (extension == kInputExtensions[i] && contents.inputs[i].present)
        contents.inputs[i].records = static_cast<int64_t>(records);
    }
  }
  contents.dataSetName = run.names.tablePrefix;
  report::WriteReportFile(run.names.outputFolder + ConversionReportName(run.names), contents, run.disk);
  report::WriteReportFile(run.names.outputFolder + ConversionWorkbookName(run.names), contents, run.disk);
  report::WriteCheckLayer(run.names.outputFolder, run.names.tablePrefix, run.CoordSys(), result.findings,
                          run.disk);
  // A layer of the workspace and the project like the others, over the map;
  // a run without a map has no place to put a finding at.
  if (run.mapLayers.empty()) return;
  run.importedLayers.emplace_back("Check");
  run.PutMapTableOnTop("Check");
}

}  // namespace velmaran::app

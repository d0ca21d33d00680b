/*
 * Compares two deliveries. Each header name gives a base name and a DataSetFiles found the way the
 * conversion finds them, and that set's header file must open. Both sets then go to
 * CompareDeliveries through a lookup from extension to path. The report name is checked for a
 * known format before any file is searched, so a bad name fails first. The report is written only
 * after the comparison has its date.
 */
#include "app/delivery_comparison.h"

#include <memory>

#include "app/data_set_check.h"
#include "app/data_set_files.h"
#include "compare/comparison_report.h"
#include "platform/file.h"
#include "report/report_file.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran::app {
namespace {

// A delivery whose header file is not there would compare as empty and list
// every record of the other as added or removed: that stops it.
void RequireFile(const std::string& name) {
  platform::File file;
  platform::SystemError error;
  // The file is only opened, never read, to show that it can be read.
  if (!file.OpenForReading(toolkit::NativePath(name), error))
    throw toolkit::RunError(toolkit::IoErrorMessage(name, error));
}

struct FoundDelivery {
  std::string inputBase;
  // Held by unique_ptr so that the address captured by Input's lambda stays the same when
  // FoundDelivery is moved out of Find.
  std::unique_ptr<DataSetFiles> files;

  compare::DeliveryInput Input() const {
    const DataSetFiles* found = files.get();
    // The lambda keeps only a raw pointer, so the returned DeliveryInput must not be used after
    // this FoundDelivery is gone.
    return {inputBase, [found](std::string_view extension) { return found->Path(extension); }};
  }
};

FoundDelivery Find(const std::string& headerName) {
  FoundDelivery delivery;
  delivery.inputBase = toolkit::RemoveExtension(headerName);
  delivery.files = std::make_unique<DataSetFiles>(delivery.inputBase, headerName);
  // When no .hed file was found, the header name as given is tried, so the error names the file
  // the user asked for.
  RequireFile(delivery.files->Path(".hed").empty() ? headerName : delivery.files->Path(".hed"));
  return delivery;
}

}  // namespace

compare::Comparison CompareHeaderFiles(const DeliveryComparisonFiles& files, toolkit::DiskSpace* disk) {
  const std::optional<report::ReportFormat> format = report::ReportFormatOf(files.reportName);
  // An empty report name means no report and needs no format; any other name without a known
  // ending stops the run before any file is searched.
  if (!files.reportName.empty() && !format)
    throw toolkit::RunError(
        toolkit::UserText::FromName(files.reportName) +
        toolkit::UserText::FromUtf8(": 報告書の名前は .csv、.json、.html、.htm か .xlsx で終わります"));
  const FoundDelivery olds = Find(files.oldHeader);
  const FoundDelivery news = Find(files.newHeader);
  std::vector<compare::RequestedFinding> requests;
  compare::CompareOptions options;
  options.force = files.force;
  if (!files.requestedFile.empty()) {
    requests = compare::ReadRequestedFindings(files.requestedFile);
    // The options hold a pointer to requests, which lives until CompareDeliveries has returned.
    options.requests = &requests;
  }
  compare::Comparison comparison =
      compare::CompareDeliveries(olds.Input(), news.Input(), options, format == report::ReportFormat::Html);
  comparison.comparedAt = CheckDateText();
  if (!files.reportName.empty()) compare::WriteComparisonReport(files.reportName, comparison, disk);
  return comparison;
}

}  // namespace velmaran::app

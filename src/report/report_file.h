#pragma once
// Writing a report file in the format its name asks for.
#include <optional>
#include <string>
#include <string_view>

#include "report/report_contents.h"
#include "toolkit/disk_space.h"

namespace velmaran::report {

enum class ReportFormat { Csv, Json, Html, Xlsx };

// The format of a report file by its extension, in any letter case: .csv,
// .json, .html (or .htm), .xlsx; nullopt for any other name.
std::optional<ReportFormat> ReportFormatOf(std::string_view cp932Path);

// Writes the whole report. A name without one of the extensions above stops
// with a RunError before any file is made; so does a failure to write, naming
// the file.
void WriteReportFile(const std::string& cp932Path, const ReportContents& contents,
                     toolkit::DiskSpace* disk = nullptr);

}  // namespace velmaran::report

#pragma once
// The style sheet and the script of the HTML report, written into every page
// (the page needs no other file and no network). They are the files
// html_report.css and html_report.js of this folder, built into the program
// by cmake/embed-file.cmake.
#include <string_view>

namespace velmaran::report {

extern const std::string_view kHtmlReportStyle;
extern const std::string_view kHtmlReportScript;

// Their SHA-256 digests as Content-Security-Policy sources ("sha256-…"): the
// page allows this style sheet and this script and nothing else.
extern const std::string_view kHtmlReportStyleSource;
extern const std::string_view kHtmlReportScriptSource;

}  // namespace velmaran::report

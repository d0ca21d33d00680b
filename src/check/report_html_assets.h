#pragma once
// The style sheet and the script of the HTML report, written into every page
// (the page needs no other file and no network).
#include <string_view>

namespace velmaran::check {

extern const std::string_view kHtmlReportStyle;
extern const std::string_view kHtmlReportScript;

}  // namespace velmaran::check

#pragma once
// JSON strings and numbers for the reports that carry their findings as JSON.
#include <string>
#include <string_view>

namespace velmaran::report {

enum class JsonPlace {
  File,           // a .json file of its own
  ScriptElement,  // inside an HTML <script> element: "<", ">" and "&" are escaped as well, so
                  // that no "</script>" or "<!--" can occur in it
};

// The UTF-8 text as a JSON string, with its quotes. Control characters are
// escaped as JSON requires.
void AppendJsonString(std::string& out, std::string_view utf8, JsonPlace place);

// A code page 932 text as a JSON string; bytes that are not valid code page
// 932 become U+FFFD.
void AppendJsonCp932(std::string& out, std::string_view cp932, JsonPlace place);

}  // namespace velmaran::report

#pragma once
// Text inside HTML markup: nothing of it can become a tag, an attribute or a
// character reference.
#include <string>
#include <string_view>

namespace velmaran::report {

// The UTF-8 text with "&", "<", ">", '"' and "'" as character references,
// and control characters other than tab and line breaks as U+FFFD (HTML has
// no place for them).
void AppendHtmlText(std::string& out, std::string_view utf8);

// The same for a code page 932 text; bytes that are not valid code page 932
// become U+FFFD.
void AppendHtmlCp932(std::string& out, std::string_view cp932);

}  // namespace velmaran::report

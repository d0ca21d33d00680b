#pragma once
// Text from input files and names shown on a terminal or in a window. Control
// characters are written out as "\x1B" (C0 and DEL) or "\u009B" (C1, and the
// characters that reorder or hide the text around them: "\u202E"), so
// that no byte sequence of the data can move the cursor, clear the screen or
// change what the lines around it say.
#include <string>
#include <string_view>

namespace velmaran::toolkit {

// UTF-8 text with its control characters written out.
std::string EscapeControls(std::string_view utf8);

// Code page 932 text for display: in UTF-8 (bytes that are no code page 932
// become U+FFFD, the marks of names their characters, toolkit/file_name_text.h),
// its control characters written out.
std::string DisplayUtf8(std::string_view cp932);

}  // namespace velmaran::toolkit

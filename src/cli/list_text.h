#pragma once
// The text of a list of file names (--batch-list) in the encoding it was
// saved in. A list made on Windows (`dir /b /s *.hed > 一覧.txt`, Notepad's
// default "ANSI") is code page 932; Notepad also saves UTF-8 and UTF-16
// ("Unicode") with a byte order mark, and a list made on Linux is UTF-8.
// The rule: a byte order mark (UTF-8, UTF-16 LE or BE) decides; without one,
// a file that is valid UTF-8 throughout is UTF-8 (a list of ASCII names reads
// the same in both); anything else is code page 932.
#include <string>
#include <string_view>

namespace velmaran::cli {

enum class ListEncoding { Cp932, Utf8, Utf8WithMark, Utf16Le, Utf16Be };

ListEncoding DetectListEncoding(std::string_view bytes);

// The list's text in UTF-8 with its byte order mark left out. Throws
// std::runtime_error naming the list and the line ("一覧.txt:3: ...") when
// the bytes are not valid in the encoding found.
std::string ListTextAsUtf8(std::string_view bytes, const std::string& utf8ListName);

}  // namespace velmaran::cli

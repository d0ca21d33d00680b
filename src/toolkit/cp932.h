#pragma once
// Conversions between code page 932 (the data's encoding) and UTF-8 (the
// encoding of this source, of terminals and of file names on disk). Used only
// at the edges and to turn the Japanese texts written in this source into the
// bytes the output files carry.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmaran::toolkit {

// UTF-8 to code page 932; nullopt when the text holds a character that code
// page 932 cannot hold or is not valid UTF-8.
std::optional<std::string> TryUtf8ToCp932(std::string_view utf8);

// Code page 932 to UTF-8; nullopt when the bytes are not valid code page 932.
std::optional<std::string> TryCp932ToUtf8(std::string_view cp932);

// For messages about a name: characters code page 932 cannot hold become "?".
std::string Utf8ToCp932Lossy(std::string_view utf8);

// For display: bytes that are not valid code page 932 become U+FFFD.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

// One strictly formed UTF-8 character at utf8[at] (no overlong form, no
// surrogate, nothing above U+10FFFF), advancing `at` past it; nullopt, with
// `at` unchanged, when the bytes there are not one.
std::optional<char32_t> ReadUtf8Character(std::string_view utf8, size_t& at);

// Appends the UTF-8 form of a character (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& out, char32_t character);

// For texts of this program's own source (labels, column lines, messages):
// they are always representable, so a failure is a programming error
// (std::logic_error).
std::string Sjis(std::string_view utf8);

}  // namespace velmaran::toolkit

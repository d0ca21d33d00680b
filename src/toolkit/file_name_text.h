#pragma once
// File names inside the program. A name is code page 932 text, so that the
// table prefix, the report names and the messages are made of it as they
// are. A folder may hold any character its file system allows (𠮷, an emoji,
// é): a character that code page 932 cannot hold, or holds only as another
// (〜 U+301C comes back as ～ U+FF5E), is carried as a mark: the byte 0xFD,
// its code point in hexadecimal capitals, 0xFD ("\xFD" "20BB7" "\xFD").
// 0xFD is neither a character nor the lead byte of one in code page 932: no
// valid code page 932 text holds a mark, and a name read from the front (as
// toolkit/file_names.h reads it) never meets a separator or a "." inside one.
// Only the file parts of the names the user gives must be code page 932: they
// name the outputs and reach their contents; folders never reach an output.
#include <optional>
#include <string>
#include <string_view>

namespace velmaran::toolkit {

// The name for a UTF-8 name (on a command line, in a window, from a folder
// listing), its characters outside code page 932 carried as marks. A RunError
// when the bytes are not valid UTF-8.
std::string NameText(std::string_view utf8Name);

// NameText for a name whose file part names outputs or reaches them (a
// header file, a workspace, a report): a RunError that shows the first
// character of the file part that code page 932 cannot hold, and its code
// point, since the workspace and the reports name files in that encoding.
std::string Cp932FileName(std::string_view utf8Name);

// The name to hand to the file system: its UTF-8 form, marks made back into
// their characters; the bytes unchanged when they are not valid name text.
std::string NativePath(const std::string& name);

// For display: the UTF-8 form, marks made back into their characters, bytes
// that are no code page 932 as U+FFFD.
std::string NameToUtf8Lossy(std::string_view name);

// Whether the text is valid code page 932 but for its marks (a settings file
// stores the names as the program holds them).
bool IsNameText(std::string_view text);

// The character of the first mark in the text; nullopt when it has none.
std::optional<char32_t> FirstMarkedCharacter(std::string_view name);

// "U+20BB7": a character's code point as Unicode writes it.
std::string CodePointText(char32_t character);

}  // namespace velmaran::toolkit

#pragma once
// Text for the program's standard output and error. A console is given it as
// it wants it (UTF-16 on Windows, whatever the console's code page); a pipe
// or a file gets bytes in the encoding asked for: by default code page 932
// with CR LF on Windows, so that `find`, a log made by `echo ... >> log` and
// Notepad read it as the rest of the system's text, and UTF-8 elsewhere.
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace velmaran::toolkit {

enum class OutputEncoding { Utf8, Cp932 };

// Code page 932 on Windows, UTF-8 elsewhere.
OutputEncoding DefaultOutputEncoding();

// The encoding a user names ("utf-8", "cp932", "shift-jis", any letter case);
// nullopt for another name.
std::optional<OutputEncoding> OutputEncodingNamed(std::string_view name);

// UTF-8 text as the bytes for a pipe or a file: unchanged for UTF-8; for code
// page 932 each character it cannot hold becomes "?" and each line feed
// not after a carriage return becomes CR LF.
std::string PipeText(std::string_view utf8, OutputEncoding encoding);

// Writes the text, which must end on a whole character, to the stream;
// false when it could not be written (as from a program without a console).
bool WriteStandardText(platform::StandardStream stream, std::string_view utf8, OutputEncoding encoding);

}  // namespace velmaran::toolkit

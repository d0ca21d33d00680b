#pragma once
// The standard output and error of the program, taking UTF-8 text. A Windows
// console is given the text as UTF-16, so Japanese shows whatever its code
// page; anything else (a file, a pipe, a POSIX terminal) gets the UTF-8 bytes
// unchanged, the same bytes on every platform.
#include <string_view>

namespace velmaran::platform {

enum class StandardStream { Output, Error };

// Writes the text, which must end on a whole character; false when it could
// not be written.
bool WriteStandardStream(StandardStream stream, std::string_view utf8);

// Whether the stream is a console (a terminal) rather than a pipe or a file.
bool IsConsole(StandardStream stream);

// Whether the console closes with the program, so that nobody could read
// what it said: on Windows, a console made for the program alone (started
// from Explorer, a file dropped on it). Never on POSIX.
bool ConsoleClosesWithProgram();

// Waits until a key is pressed in the console.
void WaitForKey();

}  // namespace velmaran::platform

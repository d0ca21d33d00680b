#pragma once
// Text between the window (UTF-8) and the core (code page 932).
#include <string>
#include <string_view>

namespace velmaran::window {

// Code page 932 to UTF-8 for the log and the message boxes: bytes that are
// not code page 932 become U+FFFD, and every control byte (0x00 to 0x1F,
// 0x7F) becomes the four characters "\xHH", so that a name in an input file
// can neither break a line of the log nor act as a terminal sequence.
std::string DisplayText(std::string_view cp932);

// A settings file's name (UTF-8, a file-system name) as the core's settings
// functions take it: code page 932 when that encoding can hold the name, else
// the name's UTF-8 bytes, which the core hands to the file system unchanged.
std::string SettingsFileForCore(const std::string& utf8Name);

}  // namespace velmaran::window

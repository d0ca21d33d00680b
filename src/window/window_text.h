#pragma once
// Names between the window (UTF-8) and the core (code page 932).
#include <string>
#include <string_view>

namespace velmaran::window {

// A settings file's name (UTF-8, a file-system name) as the core's settings
// functions take it: code page 932 when that encoding can hold the name, else
// the name's UTF-8 bytes, which the core hands to the file system unchanged.
std::string SettingsFileForCore(const std::string& utf8Name);

}  // namespace velmaran::window

#pragma once
// Between the window's Unicode text and the code page 932 bytes of the core.
#include <QString>
#include <string>
#include <string_view>

namespace velmaran::gui {

// Code page 932 bytes for display; bytes that are not code page 932 become U+FFFD.
QString FromCp932(std::string_view cp932);

// A name typed in the window, in code page 932 for the run and the settings
// file; a RunError in the run's words when code page 932 cannot hold it.
std::string NameForRun(const QString& name);

// A settings file's name (a file-system name) as the core's settings
// functions take it: code page 932 when that encoding can hold the name, else
// the name's UTF-8 bytes, which the core hands to the file system unchanged.
std::string SettingsFileForCore(const QString& fileName);

}  // namespace velmaran::gui

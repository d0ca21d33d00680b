#pragma once
// UTF-8 and UTF-16, and the names handed to the Windows API (Windows
// implementation detail).
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace velmaran::platform {

// UTF-8 to UTF-16; false when the bytes are not valid UTF-8.
bool Utf8ToWide(std::string_view utf8, std::wstring& wide);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::wstring_view wide);

// The name to open a file or folder by: the full path in the long form
// ("\\?\C:\..." or "\\?\UNC\server\share\..."), which has no 260-character
// limit and takes every name literally. Names Windows would read as devices
// or change (a final dot or blank) are refused first, as are names in the
// device namespace ("\\.\"), as ErrorKind::ReservedName or InvalidName.
bool SystemName(const std::string& utf8Path, std::wstring& name, SystemError& error);

}  // namespace velmaran::platform

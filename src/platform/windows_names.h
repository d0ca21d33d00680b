#pragma once
// The rules Windows sets for file names, kept apart from the system calls so
// that they read and test the same on every platform. Names are UTF-8.
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace velmaran::platform {

// True for a name Windows gives to a device, whatever its extension and case:
// CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 (and COM/LPT with the
// superscript digits ¹ ² ³), CONIN$, CONOUT$. "NUL.hed" and "com1 .txt" are
// devices too: the part before the first dot counts, without trailing blanks.
bool IsWindowsDeviceName(std::string_view component);

// Checks each part of a path as Windows would treat it: a device name, a part
// ending in a dot or a blank (Windows silently drops them and would open
// another file), a control character, one of < > " | ? *, or a ":" anywhere
// but after the drive letter (it names a stream inside a file) is refused as
// ErrorKind::ReservedName or ErrorKind::InvalidName, a part longer than 255
// UTF-16 units (the most any of Windows' file systems holds) as
// ErrorKind::NameTooLong. "." and ".." pass, as does a leading "\\?\" (the
// caller's own long name).
bool CheckWindowsPath(std::string_view utf8Path, SystemError& error);

}  // namespace velmaran::platform

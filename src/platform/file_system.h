#pragma once
// Operations on names in the file system. Names are UTF-8.
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace velmaran::platform {

enum class PathKind { Missing, File, Folder, Other };

// What the name names, following symbolic links.
PathKind KindOfPath(const std::string& utf8Path);

// True when files can be made in the folder ("" is the current folder).
bool IsWritableFolder(const std::string& utf8Folder);

// Makes the folder and the folders above it that are missing.
bool MakeFolders(const std::string& utf8Folder, SystemError& error);

// Replaces the contents of a file with the bytes, or creates it: they are
// written to a new file beside it that is then renamed over the old one, so
// a failure leaves the old file whole. A symbolic link keeps pointing at the
// file behind it, which is replaced; the old file's permissions are kept.
bool ReplaceFileContents(const std::string& utf8Path, std::string_view bytes, SystemError& error);

// Removes a file; false when it could not be removed (missing included).
bool RemoveFile(const std::string& utf8Path);

// True when both names are there and lead to one file (by another spelling,
// a link or, on Windows, another letter case): a run refuses to write over
// its own input.
bool SameFile(const std::string& utf8First, const std::string& utf8Second);

// False when the system cannot take the name as that of a file or folder of
// its own: on Windows a device name (CON, NUL, COM1...), a part ending in a
// dot or a blank, a ":" after the drive. Checked before a run writes anything.
bool CheckFileName(const std::string& utf8Path, SystemError& error);

// Whether a finished file may be renamed over the name: true when nothing is
// there, or a symbolic link (which is then replaced, never followed), or a
// regular file the user may write. A folder is ErrorKind::IsAFolder, a
// read-only file ErrorKind::AccessDenied, a device or a pipe
// ErrorKind::NotAFile. Asked before a file is written, so that a name that
// cannot take it fails at once.
bool CheckReplaceable(const std::string& utf8Path, SystemError& error);

// Renames a file over another name in the same folder in one step: a reader
// of the new name sees the old file or the whole new one, never a part. What
// was at the new name (a file, or a symbolic link itself) is replaced. (Not
// named ReplaceFile: windows.h makes that a macro of its own.)
bool RenameOver(const std::string& utf8From, const std::string& utf8To, SystemError& error);

}  // namespace velmaran::platform

namespace velmaran::platform {

// Whether names follow Windows' rules ("\" and "/" separate folders, "C:"
// starts a path) or POSIX's ("/" alone).
#ifdef _WIN32
inline constexpr bool kWindowsFileNames = true;
#else
inline constexpr bool kWindowsFileNames = false;
#endif

// The folder part of a UTF-8 path, without its last separator ("" when the
// path has no folder); "/" separates on POSIX, "\" and "/" on Windows.
std::string FolderOfPath(const std::string& utf8Path);

// folder + separator + name; the name alone when the folder is empty.
std::string JoinPath(const std::string& utf8Folder, const std::string& utf8Name);

// The path without the extension of its last part ("a/b.hed": "a/b"),
// unchanged when that part has none. UTF-8 holds no byte of ".", "\" or "/"
// inside a character: a plain search is safe.
inline std::string RemoveExtensionOfPath(const std::string& utf8Path) {
  const size_t folderEnd = utf8Path.find_last_of(kWindowsFileNames ? "\\/:" : "/");
  const size_t dot = utf8Path.rfind('.');
  if (dot == std::string::npos || (folderEnd != std::string::npos && dot < folderEnd)) return utf8Path;
  return utf8Path.substr(0, dot);
}

}  // namespace velmaran::platform

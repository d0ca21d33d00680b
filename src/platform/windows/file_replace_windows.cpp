// Renaming a finished file over its final name (Windows).
#include "platform/file_system.h"
#include "platform/windows/system_error_windows.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {

bool CheckReplaceable(const std::string& utf8Path, SystemError& error) {
  std::wstring name;
  if (!SystemName(utf8Path, name, error)) return false;
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD number = ::GetLastError();
    if (number == ERROR_FILE_NOT_FOUND) return true;
    error = ErrorFromWin32(number);
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = {ErrorKind::IsAFolder, 0};
    return false;
  }
  // A file made read-only keeps being refused, as writing into it would be.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    error = {ErrorKind::AccessDenied, ERROR_ACCESS_DENIED};
    return false;
  }
  return true;
}

bool RenameOver(const std::string& utf8From, const std::string& utf8To, SystemError& error) {
  std::wstring from;
  std::wstring to;
  if (!SystemName(utf8From, from, error) || !SystemName(utf8To, to, error)) return false;
  // Replaces the directory entry: a symbolic link at the name is replaced, not followed.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  error = LastError();
  return false;
}

}  // namespace velmaran::platform

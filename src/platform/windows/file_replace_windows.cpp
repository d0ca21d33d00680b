// Renaming a finished file over its final name (Windows).
#include "platform/file_system.h"
#include "platform/windows/system_error_windows.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {
namespace {

// Whether another program holds the file open without letting others delete
// it: then it cannot be replaced, and Windows says only "access denied".
bool HeldOpenByAnother(const std::wstring& name) {
  const HANDLE probe = ::CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(probe);
  return false;
}

}  // namespace

bool CheckReplaceable(const std::string& utf8Path, SystemError& error) {
  std::wstring name;
  if (!SystemName(utf8Path, name, error)) return false;
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD number = ::GetLastError();
    // Nothing to replace; a folder of the path that is missing or is a file
    // is said precisely when the file is made.
    if (number == ERROR_FILE_NOT_FOUND || number == ERROR_PATH_NOT_FOUND) return true;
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
  // Found before anything is written under the temporary name.
  if (HeldOpenByAnother(name)) {
    error = ErrorFromWin32(ERROR_SHARING_VIOLATION);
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
  if (error.kind == ErrorKind::AccessDenied && HeldOpenByAnother(to)) error = ErrorFromWin32(ERROR_SHARING_VIOLATION);
  return false;
}

}  // namespace velmaran::platform

/*
 * Maps a Windows error number onto the program's portable error kinds, keeping the number beside
 * the kind. LastError applies the same mapping to the calling thread's last error, so it must be
 * called before any other system call can replace that value.
 */
#pragma once
// The kind of a GetLastError() value (Windows implementation detail).
#include "platform/system_error.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {

// A user's disk quota used up; mingw-w64's headers lack its name.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

// Several numbers share one kind: a full disk and a used-up quota both become DiskFull. Any number
// not listed becomes Other, still carrying its number.
inline SystemError ErrorFromWin32(DWORD number) {
  ErrorKind kind = ErrorKind::Other;
  switch (number) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD: kind = ErrorKind::AccessDenied; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: kind = ErrorKind::NotFound; break;
    case ERROR_DIRECTORY: kind = ErrorKind::NotAFolder; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded: kind = ErrorKind::DiskFull; break;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: kind = ErrorKind::NameTooLong; break;
    case ERROR_TOO_MANY_OPEN_FILES: kind = ErrorKind::TooManyOpenFiles; break;
    case ERROR_FILE_TOO_LARGE: kind = ErrorKind::FileTooLarge; break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT: kind = ErrorKind::OutOfMemory; break;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: kind = ErrorKind::InvalidName; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: kind = ErrorKind::InUse; break;
    default: break;
  }
  return {kind, static_cast<int>(number)};
}

inline SystemError LastError() { return ErrorFromWin32(::GetLastError()); }

}  // namespace velmaran::platform

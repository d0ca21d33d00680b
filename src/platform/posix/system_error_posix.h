/*
 * Maps POSIX errno values to the program's error kinds and keeps the raw number, so messages can
 * fall back on it for any value that no kind covers.
 */
#pragma once
// The kind of an errno value (POSIX implementation detail).
#include <cerrno>

#include "platform/system_error.h"

namespace velmaran::platform {

inline SystemError ErrorFromErrno(int number) {
  ErrorKind kind = ErrorKind::Other;
  switch (number) {
    case EACCES:
    case EPERM:
    case EROFS: kind = ErrorKind::AccessDenied; break;
    case ENOENT: kind = ErrorKind::NotFound; break;
    case ENOTDIR: kind = ErrorKind::NotAFolder; break;
    case EISDIR: kind = ErrorKind::IsAFolder; break;
    case ENOSPC:
    case EDQUOT: kind = ErrorKind::DiskFull; break;
    case ENAMETOOLONG: kind = ErrorKind::NameTooLong; break;
    case EMFILE:
    case ENFILE: kind = ErrorKind::TooManyOpenFiles; break;
    case EFBIG: kind = ErrorKind::FileTooLarge; break;
    case ENOMEM: kind = ErrorKind::OutOfMemory; break;
    default: break;
  }
  return {kind, number};
}

// Reads errno at once, so it must come straight after the failing call and before anything else
// that may set errno.
inline SystemError LastError() { return ErrorFromErrno(errno); }

}  // namespace velmaran::platform

#pragma once
// A failed call to the system: what kind of failure it was, for the messages
// the user reads, and the system's own number, for the ones no kind covers.
namespace velmaran::platform {

enum class ErrorKind {
  AccessDenied,      // no rights, or a read-only file system
  NotFound,          // the file or a folder on its path does not exist
  NotAFolder,        // a part of the path is not a folder
  IsAFolder,         // a file was expected
  NotAFile,          // a device, a pipe or another thing that is not a regular file
  DiskFull,          // no space left, or the user's quota is used up
  NameTooLong,       // the name or the path is too long
  TooManyOpenFiles,  // the process or the system has no file handles left
  FileTooLarge,      // beyond the largest file the process may write
  OutOfMemory,
  ReservedName,  // a name Windows keeps for a device (CON, NUL, COM1...)
  InvalidName,   // a name Windows cannot hold (a final dot or blank, a ":" or "?"...)
  InUse,         // another program holds the file open without sharing it
  Other,         // see the number
};

struct SystemError {
  ErrorKind kind = ErrorKind::Other;
  int code = 0;  // errno on POSIX, GetLastError() on Windows; 0 when no call failed
};

}  // namespace velmaran::platform

#pragma once
// A file of the file system, opened by its UTF-8 name, read and written as
// raw bytes (never a text mode), never inherited by child processes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/system_error.h"

namespace velmaran::platform {

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens a regular file for reading. Opening never waits (a named pipe
  // without a writer does not hang): anything but a regular file is refused
  // as ErrorKind::NotAFile.
  bool OpenForReading(const std::string& utf8Path, SystemError& error);

  // Creates the file, or empties it when it exists, for writing.
  bool CreateForWriting(const std::string& utf8Path, SystemError& error);

  // Creates a file that must not exist yet, for writing.
  bool CreateNew(const std::string& utf8Path, SystemError& error);

  // Reads up to `size` bytes: how many were read, 0 at the end of the file,
  // -1 on a failure. An interrupted call is repeated.
  int64_t Read(char* buffer, size_t size, SystemError& error);

  // Writes up to `size` bytes: how many were written (possibly fewer), -1 on
  // a failure. An interrupted call is repeated.
  int64_t Write(const char* data, size_t size, SystemError& error);

  // Makes what was written durable before the file is renamed over another.
  bool Sync(SystemError& error);

  // Closes the file; false when the system reports that writing failed.
  bool Close(SystemError& error);

  bool IsOpen() const { return handle_ != kNoHandle; }
  // The size the file had when it was opened for reading.
  uint64_t SizeAtOpen() const { return sizeAtOpen_; }

 private:
  static constexpr intptr_t kNoHandle = -1;
  void CloseQuietly();

  intptr_t handle_ = kNoHandle;  // a descriptor on POSIX, a HANDLE on Windows
  uint64_t sizeAtOpen_ = 0;
};

}  // namespace velmaran::platform

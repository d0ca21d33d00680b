/*
 * Wraps a POSIX file descriptor in File. A File can open a regular file for reading and note its
 * size, create or truncate a file for writing, or create a file whose name must not exist yet. It
 * then reads, writes, syncs and closes. Each open first closes any descriptor the object already
 * holds, and kNoHandle marks a closed File. Read and Write start again when a signal interrupts
 * them and return partial counts as they come, so callers loop. Descriptors are opened
 * close-on-exec, so workers started later do not inherit them.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/file.h"
#include "platform/posix/system_error_posix.h"

namespace velmaran::platform {
namespace {

int Descriptor(intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

File::~File() { CloseQuietly(); }

// The moved-from object is left closed, so its destructor closes nothing.
File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), sizeAtOpen_(other.sizeAtOpen_) {}

File& File::operator=(File&& other) noexcept {
  // Without this check, assigning an object to itself would close its own descriptor.
  if (this != &other) {
    CloseQuietly();
    handle_ = std::exchange(other.handle_, kNoHandle);
    sizeAtOpen_ = other.sizeAtOpen_;
  }
  return *this;
}

void File::CloseQuietly() {
  if (handle_ != kNoHandle) ::close(Descriptor(handle_));
  handle_ = kNoHandle;
}

bool File::OpenForReading(const std::string& utf8Path, SystemError& error) {
  CloseQuietly();
  // Opened without waiting: opening a named pipe would otherwise wait for a
  // writer that never comes. Only regular files are read, in blocking mode.
  const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = LastError();
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = LastError();
    ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    // An error code of 0 means no errno lies behind the refusal.
    error = {S_ISDIR(info.st_mode) ? ErrorKind::IsAFolder : ErrorKind::NotAFile, 0};
    ::close(fd);
    return false;
  }
  // Setting the status flags to 0 clears O_NONBLOCK, so later reads block.
  if (::fcntl(fd, F_SETFL, 0) != 0) {
    error = LastError();
    ::close(fd);
    return false;
  }
  handle_ = fd;
  // This is the size at the moment of opening; later growth of the file is not reflected in it.
  sizeAtOpen_ = static_cast<uint64_t>(info.st_size);
  return true;
}

bool File::CreateForWriting(const std::string& utf8Path, SystemError& error) {
  CloseQuietly();
  const int fd = ::open(utf8Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = LastError();
    return false;
  }
  handle_ = fd;
  sizeAtOpen_ = 0;
  return true;
}

bool File::CreateNew(const std::string& utf8Path, SystemError& error) {
  CloseQuietly();
  // O_EXCL makes the open fail with EEXIST when the name is taken; ReplaceFileContents relies on
  // this to pick a fresh temporary name.
  const int fd = ::open(utf8Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = LastError();
    return false;
  }
  handle_ = fd;
  sizeAtOpen_ = 0;
  return true;
}

int64_t File::Read(char* buffer, size_t size, SystemError& error) {
  for (;;) {
    const ssize_t got = ::read(Descriptor(handle_), buffer, size);
    // A result of 0 is the end of the file.
    if (got >= 0) return got;
    if (errno != EINTR) {
      error = LastError();
      return -1;
    }
  }
}

int64_t File::Write(const char* data, size_t size, SystemError& error) {
  for (;;) {
    const ssize_t wrote = ::write(Descriptor(handle_), data, size);
    if (wrote >= 0) return wrote;
    if (errno != EINTR) {
      error = LastError();
      return -1;
    }
  }
}

bool File::Sync(SystemError& error) {
  if (::fsync(Descriptor(handle_)) == 0) return true;
  error = LastError();
  return false;
}

bool File::Close(SystemError& error) {
  if (handle_ == kNoHandle) return true;
  // The handle is given up even when close fails, so the destructor never closes the same number
  // again.
  const int fd = Descriptor(std::exchange(handle_, kNoHandle));
  if (::close(fd) == 0) return true;
  error = LastError();
  return false;
}

}  // namespace velmaran::platform

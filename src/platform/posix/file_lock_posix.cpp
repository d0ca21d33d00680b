#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/file_lock.h"
#include "platform/interrupt.h"
#include "platform/posix/system_error_posix.h"

namespace velmaran::platform {
namespace {

int Descriptor(intptr_t handle) { return static_cast<int>(handle); }

// What a holder wrote into its lock file, cut to a sane length.
std::string ReadNote(int fd) {
  char note[256];
  const ssize_t got = ::pread(fd, note, sizeof note, 0);
  return got > 0 ? std::string(note, static_cast<size_t>(got)) : std::string();
}

}  // namespace

FileLock::~FileLock() { Release(); }

FileLock::Outcome FileLock::Take(const std::string& utf8Path, std::string_view note, std::string& heldBy,
                                 SystemError& error) {
  Release();
  const ForcedEndHold hold;  // the lock file is made and noted as one step
  // A holder that lets go removes the file first: a lock taken on a file that
  // is no longer the one under the name is no lock, and is taken again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(utf8Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      // O_NOFOLLOW refuses a symbolic link at the name as a loop.
      error = errno == ELOOP ? SystemError{ErrorKind::NotAFile, ELOOP} : LastError();
      return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int number = errno;
      if (number == EWOULDBLOCK) heldBy = ReadNote(fd);
      ::close(fd);
      if (number == EWOULDBLOCK) return Outcome::HeldByOther;
      error = ErrorFromErrno(number);
      return Outcome::Failed;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && ::lstat(utf8Path.c_str(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
      if (::ftruncate(fd, 0) != 0 ||
          ::pwrite(fd, note.data(), note.size(), 0) != static_cast<ssize_t>(note.size())) {
        error = LastError();
        ::unlink(utf8Path.c_str());
        ::close(fd);
        return Outcome::Failed;
      }
      handle_ = fd;
      path_ = utf8Path;
      RemoveOnForcedEnd(path_);
      return Outcome::Taken;
    }
    ::close(fd);
  }
  error = {ErrorKind::Other, EAGAIN};
  return Outcome::Failed;
}

void FileLock::Release() {
  if (handle_ == kNoHandle) return;
  // Removed while still held, so that no other process takes a lock on a file
  // that is about to go.
  ::unlink(path_.c_str());
  ::close(Descriptor(handle_));
  ForgetOnForcedEnd(path_);
  handle_ = kNoHandle;
  path_.clear();
}

}  // namespace velmaran::platform

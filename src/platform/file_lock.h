#pragma once
// A lock file: held by one process at a time, and let go of by the system
// when the process ends, however it ends (a killed run leaves no lock that
// blocks the next one).
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace velmaran::platform {

class FileLock {
 public:
  enum class Outcome {
    Taken,        // this process holds the lock
    HeldByOther,  // another process holds it
    Failed,       // the lock file cannot be made or opened (see the error)
  };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the file (UTF-8 name), making the file when missing, and
  // writes the note into it for whoever finds the lock held. A file left by a
  // process that ended is taken over. A symbolic link at the name is refused.
  // When another process holds the lock, its note is put into heldBy (empty
  // where the system does not let it be read).
  Outcome Take(const std::string& utf8Path, std::string_view note, std::string& heldBy, SystemError& error);

  // Removes the lock file and lets go of the lock; nothing when none is held.
  void Release();

  bool Held() const { return handle_ != kNoHandle; }

 private:
  static constexpr intptr_t kNoHandle = -1;
  intptr_t handle_ = kNoHandle;  // a descriptor on POSIX, a HANDLE on Windows
  std::string path_;
};

}  // namespace velmaran::platform

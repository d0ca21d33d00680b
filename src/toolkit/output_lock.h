#pragma once
// The lock a run takes on its output names (a folder and a table prefix)
// before it writes, so that a second run into the same names refuses to
// start instead of writing the same files at the same time. The lock is a
// file beside the workspace; the system lets go of it when the process ends,
// however it ends, so a killed run never blocks the next one.
#include <string>

#include "platform/file_lock.h"

namespace velmaran::toolkit {

class OutputLock {
 public:
  // Takes the lock of the file (code page 932 name). A RunError when another
  // run holds it (naming that run's process where the system tells it) or the
  // file cannot be made.
  void Take(const std::string& cp932Path);

  // Removes the lock file; also done when the lock goes out of scope.
  void Release() { lock_.Release(); }

 private:
  platform::FileLock lock_;
};

}  // namespace velmaran::toolkit

#include "platform/forced_end_files.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/interrupt.h"

namespace velmaran::platform {
namespace {

// The process's own list: the files it makes are the process's, whichever
// run or thread makes them.
struct ForcedEndFiles {
  std::mutex making;  // held while a file is made and noted
  std::mutex mutex;   // guards the list
  std::vector<std::string> paths;
};

ForcedEndFiles& Files() {
  static ForcedEndFiles files;
  return files;
}

}  // namespace

void RemoveOnForcedEnd(const std::string& utf8Path) {
  ForcedEndFiles& files = Files();
  std::lock_guard lock(files.mutex);
  files.paths.push_back(utf8Path);
}

void ForgetOnForcedEnd(const std::string& utf8Path) {
  ForcedEndFiles& files = Files();
  std::lock_guard lock(files.mutex);
  const auto found = std::find(files.paths.rbegin(), files.paths.rend(), utf8Path);
  if (found != files.paths.rend()) files.paths.erase(std::next(found).base());
}

ForcedEndHold::ForcedEndHold() { Files().making.lock(); }

ForcedEndHold::~ForcedEndHold() { Files().making.unlock(); }

void RemoveFilesOfForcedEnd() {
  ForcedEndFiles& files = Files();
  // Both stay locked until the process ends: a thread still at work waits
  // before it makes or notes another file.
  files.making.lock();
  files.mutex.lock();
  for (const std::string& path : files.paths) RemoveFile(path);
  files.paths.clear();
}

}  // namespace velmaran::platform

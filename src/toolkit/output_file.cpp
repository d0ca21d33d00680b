#include "toolkit/output_file.h"

#include <algorithm>

#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {
constexpr size_t kFlushSize = 1 << 18;
}

OutputFile::~OutputFile() {
  if (!file_.IsOpen()) return;
  // Leaving early (a run that stopped): keep what was written so far.
  try {
    Flush();
  } catch (...) {
  }
  platform::SystemError ignored;
  file_.Close(ignored);
}

void OutputFile::Create(const std::string& cp932Path, DiskSpace* disk) {
  path_ = cp932Path;
  disk_ = disk;
  platform::SystemError error;
  if (!file_.CreateForWriting(NativePath(cp932Path), error)) throw RunError(IoErrorMessage(path_, error));
  buffer_.clear();
}

void OutputFile::EndLine() {
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushSize) Flush();
}

void OutputFile::Flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    size_t size = buffer_.size() - done;
    if (disk_ != nullptr) size = std::min(size, disk_->Room(path_, size));
    platform::SystemError error{platform::ErrorKind::DiskFull, 0};
    const int64_t wrote = size == 0 ? 0 : file_.Write(buffer_.data() + done, size, error);
    if (wrote <= 0) {
      // Nothing taken at all is a full disk.
      buffer_.erase(0, done);
      throw RunError(IoErrorMessage(path_, error));
    }
    done += static_cast<size_t>(wrote);
  }
  buffer_.clear();
}

void OutputFile::Close() {
  if (!file_.IsOpen()) return;
  Flush();
  platform::SystemError error;
  if (!file_.Close(error)) throw RunError(IoErrorMessage(path_, error));
}

}  // namespace velmaran

#include "toolkit/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {
constexpr size_t kFlushSize = 1 << 18;
}

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  // Leaving early (a run that stopped): keep what was written so far.
  try {
    Flush();
  } catch (...) {
  }
  ::close(fd_);
}

void OutputFile::Create(const std::string& cp932Path, DiskSpace* disk) {
  path_ = cp932Path;
  disk_ = disk;
  int fd = ::open(NativePath(cp932Path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw RunError(IoErrorMessage(path_, errno));
  fd_ = fd;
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
    const ssize_t wrote = size == 0 ? 0 : ::write(fd_, buffer_.data() + done, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      int error = wrote < 0 ? errno : ENOSPC;
      buffer_.erase(0, done);
      throw RunError(IoErrorMessage(path_, error));
    }
    done += static_cast<size_t>(wrote);
  }
  buffer_.clear();
}

void OutputFile::Close() {
  if (fd_ < 0) return;
  Flush();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw RunError(IoErrorMessage(path_, errno));
}

}  // namespace velmaran

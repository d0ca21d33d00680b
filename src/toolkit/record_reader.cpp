#include "toolkit/record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {
constexpr size_t kBlockSize = 1 << 20;
constexpr size_t kMinBlockSize = 1 << 12;
}

RecordReader::~RecordReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordReader::Open(const std::string& cp932Path) {
  path_ = cp932Path;
  // Opened without waiting: opening a named pipe would otherwise wait for a
  // writer that never comes. Only regular files are read, in blocking mode.
  int fd = ::open(NativePath(cp932Path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  // A small file is read in a block of its own size, not a whole block.
  block_ = std::clamp(static_cast<size_t>(info.st_size) + 1, kMinBlockSize, kBlockSize);
  buffer_.resize(block_);
  begin_ = end_ = 0;
  atEnd_ = false;
  return true;
}

bool RecordReader::Fill() {
  if (atEnd_ || fd_ < 0) return false;
  // Keep the unread bytes, at the front of the buffer.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < block_ / 2) buffer_.resize(buffer_.size() * 2);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw RunError(IoErrorMessage(path_, errno));
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  // The byte 0x1A ends the input: nothing after it is ever read.
  const char* eof = static_cast<const char*>(std::memchr(buffer_.data() + end_, 0x1A, static_cast<size_t>(got)));
  if (eof != nullptr) {
    got = eof - (buffer_.data() + end_);
    atEnd_ = true;
  }
  end_ += static_cast<size_t>(got);
  return true;
}

bool RecordReader::ReadLine(std::string_view& line) {
  size_t scanned = 0;  // bytes after begin_ already known to hold no line end
  for (;;) {
    const char* data = buffer_.data();
    size_t i = begin_ + scanned;
    while (i < end_ && data[i] != '\r' && data[i] != '\n') ++i;
    // A CR that is the last byte read may be followed by an LF not read yet.
    const bool crAtEdge = i < end_ && data[i] == '\r' && i + 1 == end_ && !atEnd_;
    if (i < end_ && !crAtEdge) {
      line = std::string_view(data + begin_, i - begin_);
      size_t next = i + 1;
      if (data[i] == '\r' && next < end_ && data[next] == '\n') ++next;
      begin_ = next;
      ++recordsRead_;
      return true;
    }
    scanned = i - begin_;
    if (!Fill()) {
      if (crAtEdge) continue;  // the input ended right after the CR
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      ++recordsRead_;
      return true;
    }
  }
}

}  // namespace velmaran

#include "toolkit/record_reader.h"

#include <algorithm>
#include <cstring>

#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {
constexpr size_t kBlockSize = 1 << 20;
constexpr size_t kMinBlockSize = 1 << 12;
}  // namespace

RecordReader::~RecordReader() = default;

bool RecordReader::Open(const std::string& cp932Path) {
  platform::SystemError ignored;
  return Open(cp932Path, ignored);
}

bool RecordReader::Open(const std::string& cp932Path, platform::SystemError& error) {
  path_ = cp932Path;
  if (!file_.OpenForReading(NativePath(cp932Path), error)) return false;
  // A small file is read in a block of its own size, not a whole block.
  const uint64_t size = file_.SizeAtOpen();
  block_ = size >= kBlockSize ? kBlockSize : std::max(static_cast<size_t>(size) + 1, kMinBlockSize);
  buffer_.resize(block_);
  begin_ = end_ = 0;
  atEnd_ = false;
  line_ = 0;
  if (tally_ != nullptr) tally_->Line = 0;
  return true;
}

bool RecordReader::Fill() {
  if (atEnd_ || !file_.IsOpen()) return false;
  // Keep the unread bytes, at the front of the buffer.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < block_ / 2) buffer_.resize(buffer_.size() * 2);
  platform::SystemError error;
  int64_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_, error);
  if (got < 0) throw RunError(IoErrorMessage(path_, error));
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  // The byte 0x1A ends the input: nothing after it is ever read.
  const char* eof =
      static_cast<const char*>(std::memchr(buffer_.data() + end_, 0x1A, static_cast<size_t>(got)));
  if (eof != nullptr) {
    got = eof - (buffer_.data() + end_);
    atEnd_ = true;
  }
  end_ += static_cast<size_t>(got);
  return true;
}

void RecordReader::Count() {
  ++line_;
  if (tally_ != nullptr) {
    ++tally_->Records;
    tally_->Line = line_;
  }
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
      Count();
      return true;
    }
    scanned = i - begin_;
    if (!Fill()) {
      if (crAtEdge) continue;  // the input ended right after the CR
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      Count();
      return true;
    }
  }
}

}  // namespace velmaran

/*
 * Splits a file's bytes into records handed out as views into a growing buffer. Fill moves the
 * unread bytes to the front, appends a read, cuts it at 0x1A and notes the first NUL. ReadLine
 * scans for CR or LF and refills until it finds a line end or the input ends; HandOut then checks
 * for the NUL before counting. With a LineFeed, Open joins it and ReadLine takes records from the
 * feed instead. Count updates the tally and the watch for each record, and AtEnd tells the watch
 * once.
 */
#include "toolkit/record_reader.h"

#include <algorithm>
#include <cstring>

#include "toolkit/interruption.h"
#include "toolkit/io_error.h"
#include "toolkit/line_feed.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {
namespace {
constexpr size_t kBlockSize = 1 << 20;
constexpr size_t kMinBlockSize = 1 << 12;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

RecordReader::~RecordReader() { LeaveFeed(); }

void RecordReader::LeaveFeed() {
  if (feed_ != nullptr) feed_->Leave();
  feed_ = nullptr;
}

bool RecordReader::Open(const std::string& cp932Path, LineFeed* feed) {
  // With no feed this is the plain Open, where a missing file gives false.
  if (feed == nullptr) return Open(cp932Path);
  LeaveFeed();
  path_ = cp932Path;
  // The file and buffer are emptied and atEnd_ set, so nothing is read from disk while the feed is
  // used.
  file_ = platform::File();
  buffer_.clear();
  begin_ = end_ = 0;
  nul_ = kNone;
  atEnd_ = true;
  line_ = 0;
  endSeen_ = false;
  watch_ = nullptr;
  if (tally_ != nullptr) tally_->line = 0;
  feed_ = feed;
  // The feed supplies the byte-order mark flag and the size. When joining fails, the reader is
  // left without a feed.
  if (feed_->Join(skippedByteOrderMark_, size_)) return true;
  LeaveFeed();
  return false;
}

bool RecordReader::Open(const std::string& cp932Path) {
  platform::SystemError error;
  if (Open(cp932Path, error)) return true;
  if (error.kind == platform::ErrorKind::NotFound) return false;
  throw RunError(IoErrorMessage(cp932Path, error));
}

bool RecordReader::Open(const std::string& cp932Path, platform::SystemError& error) {
  LeaveFeed();
  path_ = cp932Path;
  if (!file_.OpenForReading(NativePath(cp932Path), error)) return false;
  // A small file is read in a block of its own size, not a whole block.
  const uint64_t size = file_.SizeAtOpen();
  size_ = size;
  endSeen_ = false;
  // The extra byte lets a small file reach end of file without growing the buffer: a 100-byte file
  // gets a 4096-byte block, and a 5 MiB file gets 1 MiB blocks.
  block_ = size >= kBlockSize ? kBlockSize : std::max(static_cast<size_t>(size) + 1, kMinBlockSize);
  buffer_.resize(block_);
  begin_ = end_ = 0;
  nul_ = kNone;
  atEnd_ = false;
  line_ = 0;
  watch_ = nullptr;
  if (tally_ != nullptr) tally_->line = 0;
  SkipByteOrderMark();
  return true;
}

void RecordReader::SkipByteOrderMark() {
  skippedByteOrderMark_ = false;
  // A read may return fewer bytes than asked, so reading goes on until three bytes are there or
  // the input ends.
  while (end_ < kByteOrderMark.size() && Fill()) {
  }
  // A file shorter than three bytes compares a shorter prefix, which never equals the mark.
  if (std::string_view(buffer_.data(), end_).substr(0, kByteOrderMark.size()) != kByteOrderMark) return;
  begin_ = kByteOrderMark.size();
  skippedByteOrderMark_ = true;
}

bool RecordReader::Fill() {
  if (atEnd_ || !file_.IsOpen()) return false;
  StopIfInterrupted();
  // Keep the unread bytes, at the front of the buffer.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    // nul_ is an offset into the buffer, so it moves with the bytes.
    if (nul_ != kNone) nul_ -= begin_;
    begin_ = 0;
  }
  // The buffer doubles when less than half a block is free, so a record longer than the buffer
  // eventually fits: a 1 MiB buffer with 700 KiB unread grows to 2 MiB.
  if (buffer_.size() - end_ < block_ / 2) buffer_.resize(buffer_.size() * 2);
  platform::SystemError error;
  int64_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_, error);
  if (got < 0) throw RunError(IoErrorMessage(path_, error));
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  // The byte 0x1A ends the input: nothing after it is ever read.
  char* start = buffer_.data() + end_;
  const char* eof = static_cast<const char*>(std::memchr(start, 0x1A, static_cast<size_t>(got)));
  if (eof != nullptr) {
    // The read is cut at 0x1A and atEnd_ is set, so every later Fill returns false without
    // reading.
    got = eof - start;
    atEnd_ = true;
  }
  // Only the first NUL is kept; once one is found, no more searching is done.
  if (nul_ == kNone) {
    if (const char* nul = static_cast<const char*>(std::memchr(start, 0, static_cast<size_t>(got)))) {
      nul_ = static_cast<size_t>(nul - buffer_.data());
    }
  }
  end_ += static_cast<size_t>(got);
  return true;
}

void RecordReader::Count(std::string_view line) {
  ++line_;
  if (tally_ != nullptr) {
    ++tally_->records;
    tally_->line = line_;
  }
  if (watch_ != nullptr) watch_->Line(line_, line);
}

void RecordReader::HandOut(std::string_view& line, size_t begin, size_t end) {
  // Lines before a NUL byte are handed out; the line that holds it stops the run.
  if (nul_ != kNone && nul_ < end) {
    // The record is counted before throwing, so the tally and the message both name this line.
    ++line_;
    if (tally_ != nullptr) {
      ++tally_->records;
      tally_->line = line_;
    }
    throw RunError(UserText::FromName(path_) + UserText::FromUtf8(":") + UserText::FromNumber(line_) +
                   UserText::FromUtf8(": NUL バイト (0x00) があります。ファイルが壊れています"));
  }
  line = std::string_view(buffer_.data() + begin, end - begin);
  Count(line);
}

bool RecordReader::AtEnd() {
  // The watch hears End only once, even when ReadLine is called again after the end.
  if (!endSeen_ && watch_ != nullptr) watch_->End();
  endSeen_ = true;
  return false;
}

bool RecordReader::ReadLine(std::string_view& line) {
  if (feed_ != nullptr) {
    if (!feed_->Take(line)) return AtEnd();
    Count(line);
    return true;
  }
  // scanned keeps a refill from rescanning bytes already searched. It counts from begin_ because
  // Fill moves the bytes.
  size_t scanned = 0;  // bytes after begin_ already known to hold no line end
  for (;;) {
    const char* data = buffer_.data();
    size_t i = begin_ + scanned;
    while (i < end_ && data[i] != '\r' && data[i] != '\n') ++i;
    // A CR that is the last byte read may be followed by an LF not read yet.
    const bool crAtEdge = i < end_ && data[i] == '\r' && i + 1 == end_ && !atEnd_;
    if (i < end_ && !crAtEdge) {
      const size_t lineBegin = begin_;
      size_t next = i + 1;
      // CR LF counts as one line end; a lone CR or LF ends the record by itself.
      if (data[i] == '\r' && next < end_ && data[next] == '\n') ++next;
      begin_ = next;
      HandOut(line, lineBegin, i);
      return true;
    }
    scanned = i - begin_;
    if (!Fill()) {
      // Fill has set atEnd_, so the next pass no longer treats the CR as at the edge and hands the
      // record out.
      if (crAtEdge) continue;  // the input ended right after the CR
      // Text after the last line end is a record only when it is not empty.
      if (begin_ == end_) return AtEnd();
      const size_t lineBegin = begin_;
      begin_ = end_;
      HandOut(line, lineBegin, end_);
      return true;
    }
  }
}

}  // namespace velmaran::toolkit

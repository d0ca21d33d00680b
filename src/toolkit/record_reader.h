#pragma once
// Reads an input file of the data set record by record. A record ends at
// CR LF, CR or LF; the byte 0x1A ends the input; text after the last line end
// is a record only when it is not empty. Records are never trimmed and empty
// lines are records. A UTF-8 byte-order mark at the start of the file is
// skipped (and said so, see SkippedByteOrderMark); a NUL byte, which no text
// of the format holds, stops the run at its line. The file is read in large
// blocks and a record is handed out as a view into the block, so reading
// allocates nothing per record.
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {

class LineFeed;

// What the readers of one run share: how many records they handed out (for
// the step timings), and the line number of the last one, which a message
// about one of its fields names (ReadingInputFile).
struct ReadTally {
  uint64_t records = 0;
  uint64_t line = 0;  // counted from 1 in the file of that record
};

// Sees the bytes of every record a reader hands out, in order: for a judge of
// a whole file's text (its encoding) that rides along with the file's one
// reading instead of reading it again.
class LineWatch {
 public:
  // The file is open (and began with a UTF-8 byte-order mark, or not).
  virtual void Start(bool byteOrderMark) = 0;
  virtual void Line(uint64_t number, std::string_view bytes) = 0;
  // The reader reached the end of the input: every line was seen.
  virtual void End() {}

 protected:
  ~LineWatch() = default;
};

class RecordReader {
 public:
  // Tells the tally of every record it hands out when given.
  explicit RecordReader(ReadTally* tally = nullptr) : tally_(tally) {}
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // False when the file does not exist; the converters then skip it without
  // a message. Any other failure to open it (no rights, a folder, a device,
  // no file handles left) stops the run with a RunError naming the file and
  // the reason: a file that is there is never taken for a missing one.
  bool Open(const std::string& cp932Path);
  // False when the file cannot be opened, telling why; does not stop the run.
  bool Open(const std::string& cp932Path, platform::SystemError& error);
  // Takes the records of the file at cp932Path from the feed another reader
  // of it fills, not from the file (toolkit/line_feed.h); with no feed, the
  // same as Open(cp932Path). False when the file is not there.
  bool Open(const std::string& cp932Path, LineFeed* feed);

  // The next record without its line end, valid until the next call. False at
  // the end of the input. A failed read, or a record holding a NUL byte,
  // stops the run (RunError, "<file>:<line>: ...").
  bool ReadLine(std::string_view& line);

  // Shows every record handed out from now on to the watch (none when null).
  // Set right after Open, it sees the whole file once the reader has read to
  // the end (SkipRest).
  void Watch(LineWatch* watch) {
    watch_ = watch;
    if (watch_ != nullptr) watch_->Start(skippedByteOrderMark_);
  }
  // Reads the records no one asked for, so that a watch sees them too.
  void SkipRest() {
    std::string_view line;
    while (ReadLine(line)) {
    }
  }

  const std::string& Path() const { return path_; }
  // The file's size in bytes when it was opened.
  uint64_t SizeAtOpen() const { return size_; }
  // The number of the record ReadLine handed out last, from 1; 0 before the first.
  uint64_t LineNumber() const { return line_; }
  // Whether the file began with a UTF-8 byte-order mark, which was skipped.
  bool SkippedByteOrderMark() const { return skippedByteOrderMark_; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  bool Fill();  // reads more bytes behind the unread ones; false at the end
  void SkipByteOrderMark();
  // Hands out the record [begin, end) of the buffer and counts it.
  void HandOut(std::string_view& line, size_t begin, size_t end);
  // Counts and shows the record `line` (HandOut without the buffer).
  void Count(std::string_view line);
  bool AtEnd();  // tells the watch, once, that the input ended; false
  void LeaveFeed();

  std::string path_;
  platform::File file_;
  std::vector<char> buffer_;
  size_t block_ = 0;    // the bytes one read asks for at least
  size_t begin_ = 0;    // first unread byte
  size_t end_ = 0;      // one past the last byte read
  size_t nul_ = kNone;  // the first NUL byte among the bytes read
  bool atEnd_ = false;  // no more bytes will come (end of file or 0x1A)
  uint64_t line_ = 0;
  bool skippedByteOrderMark_ = false;
  uint64_t size_ = 0;
  bool endSeen_ = false;
  ReadTally* tally_;
  LineWatch* watch_ = nullptr;
  LineFeed* feed_ = nullptr;  // where the records come from instead of file_
};

// Runs a step that reads one input file with readers that tell the tally. A
// field of it that is no number stops the run with "<file>:<line>: <message>",
// the line being the record the readers handed out last; memory that runs out
// stops it with "<file>: メモリが足りません".
template <typename Step>
void ReadingInputFile(const std::string& cp932Path, const ReadTally& tally, Step&& step) {
  try {
    step();
  } catch (const NumberError& error) {
    throw RunError(UserText::FromName(cp932Path) + UserText::FromUtf8(":") +
                   UserText::FromNumber(tally.line) + UserText::FromUtf8(": ") + error.Message());
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryReading(cp932Path);
  }
}

}  // namespace velmaran::toolkit

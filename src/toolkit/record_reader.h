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
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace velmaran {

class RecordReader {
 public:
  // Counts the records it hands out into `recordTally` when given (the run's
  // count of records read, for its step timings).
  explicit RecordReader(uint64_t* recordTally = nullptr) : recordTally_(recordTally) {}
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

  // The next record without its line end, valid until the next call. False at
  // the end of the input. A failed read, or a record holding a NUL byte,
  // stops the run (RunError, "<file>:<line>: ...").
  bool ReadLine(std::string_view& line);

  const std::string& Path() const { return path_; }
  // The number of the line ReadLine handed out last, counted from 1.
  uint64_t LineNumber() const { return lineNumber_; }
  // Whether the file began with a UTF-8 byte-order mark, which was skipped.
  bool SkippedByteOrderMark() const { return skippedByteOrderMark_; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  bool Fill();  // reads more bytes behind the unread ones; false at the end
  void SkipByteOrderMark();
  void HandOut(std::string_view& line, size_t begin, size_t end);

  std::string path_;
  platform::File file_;
  std::vector<char> buffer_;
  size_t block_ = 0;    // the bytes one read asks for at least
  size_t begin_ = 0;    // first unread byte
  size_t end_ = 0;      // one past the last byte read
  size_t nul_ = kNone;  // the first NUL byte among the bytes read
  bool atEnd_ = false;  // no more bytes will come (end of file or 0x1A)
  uint64_t lineNumber_ = 0;
  bool skippedByteOrderMark_ = false;
  uint64_t* recordTally_;
};

}  // namespace velmaran

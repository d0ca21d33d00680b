#pragma once
// Reads an input file of the data set record by record. A record ends at
// CR LF, CR or LF; the byte 0x1A ends the input; text after the last line end
// is a record only when it is not empty. Records are never trimmed and empty
// lines are records. The file is read in large blocks and a record is handed
// out as a view into the block, so reading allocates nothing per record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "toolkit/run_error.h"

namespace velmaran {

// What the readers of one run share: how many records they handed out (for
// the step timings), and the line number of the last one, which a message
// about one of its fields names (ReadingInputFile).
struct ReadTally {
  uint64_t Records = 0;
  uint64_t Line = 0;  // counted from 1 in the file of that record
};

class RecordReader {
 public:
  // Tells the tally of every record it hands out when given.
  explicit RecordReader(ReadTally* tally = nullptr) : tally_(tally) {}
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // False when the file cannot be opened for reading (missing, no rights, or
  // not a regular file); the converters then skip it without a message.
  bool Open(const std::string& cp932Path);
  // The same, telling why the file could not be opened.
  bool Open(const std::string& cp932Path, platform::SystemError& error);

  // The next record without its line end, valid until the next call. False at
  // the end of the input. A failed read stops the run (RunError).
  bool ReadLine(std::string_view& line);

  const std::string& Path() const { return path_; }
  // The number of the record ReadLine handed out last, from 1; 0 before the first.
  uint64_t LineNumber() const { return line_; }

 private:
  bool Fill();   // reads more bytes behind the unread ones; false at the end
  void Count();  // one more record handed out

  std::string path_;
  platform::File file_;
  std::vector<char> buffer_;
  size_t block_ = 0;    // the bytes one read asks for at least
  size_t begin_ = 0;    // first unread byte
  size_t end_ = 0;      // one past the last byte read
  bool atEnd_ = false;  // no more bytes will come (end of file or 0x1A)
  uint64_t line_ = 0;
  ReadTally* tally_;
};

// Runs a step that reads one input file with readers that tell the tally. A
// field of it that is no number stops the run with "<file>:<line>: <message>",
// the line being the record the readers handed out last.
template <typename Step>
void ReadingInputFile(const std::string& cp932Path, const ReadTally& tally, Step&& step) {
  try {
    step();
  } catch (const NumberError& error) {
    throw RunError(cp932Path + ":" + std::to_string(tally.Line) + ": " + error.what());
  }
}

}  // namespace velmaran

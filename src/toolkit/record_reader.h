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

namespace velmaran {

class RecordReader {
 public:
  // Counts the records it hands out into `recordTally` when given (the run's
  // count of records read, for its step timings).
  explicit RecordReader(uint64_t* recordTally = nullptr) : recordTally_(recordTally) {}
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

 private:
  bool Fill();  // reads more bytes behind the unread ones; false at the end

  std::string path_;
  platform::File file_;
  std::vector<char> buffer_;
  size_t block_ = 0;    // the bytes one read asks for at least
  size_t begin_ = 0;    // first unread byte
  size_t end_ = 0;      // one past the last byte read
  bool atEnd_ = false;  // no more bytes will come (end of file or 0x1A)
  uint64_t* recordTally_;
};

}  // namespace velmaran

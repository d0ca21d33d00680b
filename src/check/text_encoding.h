#pragma once
// Whether the bytes of a line are code page 932 text, and whether a file
// that is not was saved as UTF-8: its Japanese then turns into other
// characters in every layer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding_sink.h"
#include "toolkit/record_reader.h"

namespace velmaran::check {

// The offset of the first byte that is not code page 932 text (a byte no
// character starts with, a lead byte without its trail); npos when all are.
size_t FirstNonCp932Byte(std::string_view bytes);

// True when the bytes are well-formed UTF-8 holding at least one character
// beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view bytes);

// Judges a file line by line: a line that is not code page 932 text is an
// error naming the line; a file whose lines beyond ASCII are all UTF-8 (or
// that begins with a UTF-8 byte-order mark) is one error for the file.
class EncodingCheck {
 public:
  EncodingCheck(FindingSink& sink, const SourceFile& file) : sink_(sink), file_(file) {}
  void ByteOrderMark() { byteOrderMark_ = true; }
  void Line(int64_t line, std::string_view bytes);
  void Finish();

 private:
  FindingSink& sink_;
  const SourceFile& file_;
  bool byteOrderMark_ = false;
  bool allUtf8_ = true;    // every line beyond ASCII so far is UTF-8
  int64_t utf8Lines_ = 0;  // lines beyond ASCII that are UTF-8
  int64_t firstUtf8Line_ = 0;
  struct Bad {
    int64_t line;
    std::string excerpt;
  };
  std::vector<Bad> bad_;  // lines not code page 932, reported when the file is not UTF-8
  int64_t moreBad_ = 0;   // beyond those the list can hold
};

// Whether a file is there and holds any text.
enum class FileContents { Missing, Empty, Text };

// The judge above riding along with the check's one reading of a file: the
// watch of the reader (SourceFile::watch) that reads the file to its end.
class EncodingWatch final : public toolkit::LineWatch {
 public:
  EncodingWatch(FindingSink& sink, const SourceFile& file) : check_(sink, file) {}
  void Start(bool byteOrderMark) override;
  void Line(uint64_t number, std::string_view bytes) override;
  // Reports the file's findings (ahead of the others of their lines) once it
  // is read; Missing when no reader opened it.
  FileContents Finish();

 private:
  EncodingCheck check_;
  bool opened_ = false;
  bool text_ = false;  // a line not empty
};

}  // namespace velmaran::check

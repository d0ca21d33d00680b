#pragma once
// An output stream onto the program's standard output or error, taking UTF-8:
// a console gets it as it wants it (UTF-16 on Windows), a pipe or a file in
// the output encoding (toolkit/standard_text.h: code page 932 with CR LF on
// Windows unless UTF-8 is asked for). What is written is held until a flush
// or a full buffer, and handed on in whole UTF-8 characters.
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/console.h"
#include "toolkit/standard_text.h"

namespace velmaran::cli {

class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(platform::StandardStream stream) : stream_(stream) {}
  ~ConsoleBuffer() override;
  void SetEncoding(toolkit::OutputEncoding encoding) { encoding_ = encoding; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int sync() override;

 private:
  // Writes what is held up to its last whole character; false when writing failed.
  bool WriteWholeCharacters();

  platform::StandardStream stream_;
  toolkit::OutputEncoding encoding_ = toolkit::DefaultOutputEncoding();
  std::string held_;
};

class ConsoleStream : public std::ostream {
 public:
  explicit ConsoleStream(platform::StandardStream stream) : std::ostream(&buffer_), buffer_(stream) {}
  // For what follows; what is held is written in the encoding it was written for.
  void SetEncoding(toolkit::OutputEncoding encoding) {
    flush();
    buffer_.SetEncoding(encoding);
  }

 private:
  ConsoleBuffer buffer_;
};

}  // namespace velmaran::cli

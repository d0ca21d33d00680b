#pragma once
// An output stream onto the program's standard output or error, through the
// platform's writer (UTF-16 to a Windows console, the bytes elsewhere). What
// is written is held until a flush or a full buffer, and handed on in whole
// UTF-8 characters.
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/console.h"

namespace velmaran::cli {

class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(platform::StandardStream stream) : stream_(stream) {}
  ~ConsoleBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int sync() override;

 private:
  // Writes what is held up to its last whole character; false when writing failed.
  bool WriteWholeCharacters();

  platform::StandardStream stream_;
  std::string held_;
};

class ConsoleStream : public std::ostream {
 public:
  explicit ConsoleStream(platform::StandardStream stream) : std::ostream(&buffer_), buffer_(stream) {}

 private:
  ConsoleBuffer buffer_;
};

}  // namespace velmaran::cli

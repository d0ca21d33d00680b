#pragma once
// The one exception type that stops a conversion run. Its message is
// code page 932 text meant for the user; front ends convert it for display.
#include <stdexcept>
#include <string>

namespace velmaran::toolkit {

class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& cp932Message) : std::runtime_error(cp932Message) {}
};

// A field that is no number. Its message names the field's text; the run puts
// the name of the input file and the line in front of it (ReadingInputFile).
class NumberError : public RunError {
 public:
  using RunError::RunError;
};

// "<file>: メモリが足りません": the memory ran out while the file was read.
RunError OutOfMemoryReading(const std::string& cp932Path);

}  // namespace velmaran::toolkit

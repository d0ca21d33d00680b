#pragma once
// The one exception type that stops a conversion run. Its message is
// code page 932 text meant for the user; front ends convert it for display.
#include <new>
#include <stdexcept>
#include <string>

namespace velmaran {

class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& cp932Message) : std::runtime_error(cp932Message) {}
};

// A field that is no number. Its message names the field's text; the run puts
// the name of the input file in front of it (ReadingInputFile).
class NumberError : public RunError {
 public:
  using RunError::RunError;
};

// "<file>: メモリが足りません": the memory ran out while the file was read.
RunError OutOfMemoryReading(const std::string& cp932Path);

// Runs a step that reads one input file. A field of it that is no number
// stops the run with "<file>: <message>", and so does memory that runs out.
template <typename Step>
void ReadingInputFile(const std::string& cp932Path, Step&& step) {
  try {
    step();
  } catch (const NumberError& error) {
    throw RunError(cp932Path + ": " + error.what());
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryReading(cp932Path);
  }
}

}  // namespace velmaran

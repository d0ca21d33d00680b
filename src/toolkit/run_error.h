#pragma once
// The one exception type that stops a conversion run. Its message is text
// meant for the user (toolkit/user_text.h); front ends convert it for display.
#include <stdexcept>
#include <string_view>

#include "toolkit/user_text.h"

namespace velmaran::toolkit {

class RunError : public std::runtime_error {
 public:
  explicit RunError(const UserText& message) : std::runtime_error(message.Bytes()) {}
  // The message as it was given (what() holds its bytes).
  UserText Message() const { return UserText::FromCp932(what()); }
};

// A field that is no number. Its message names the field's text; the run puts
// the name of the input file and the line in front of it (ReadingInputFile).
class NumberError : public RunError {
 public:
  using RunError::RunError;
};

// "<file>: メモリが足りません": the memory ran out while the file was read.
RunError OutOfMemoryReading(std::string_view name);

}  // namespace velmaran::toolkit

#pragma once
// The one exception type that stops a conversion run. Its message is
// code page 932 text meant for the user; front ends convert it for display.
#include <stdexcept>
#include <string>

namespace velmaran {

class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& cp932Message) : std::runtime_error(cp932Message) {}
};

}  // namespace velmaran

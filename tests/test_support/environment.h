#pragma once
// Sets an environment variable of the test process for the life of the
// object, as the platform layer reads it, and restores it afterwards.
#include <optional>
#include <string>

namespace velmaran::testing {

class ScopedEnvironment {
 public:
  // A null value unsets the variable.
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace velmaran::testing

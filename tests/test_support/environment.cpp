/*
 * Swaps an environment variable for the life of a ScopedEnvironment, through the wide Windows
 * calls or through getenv, setenv and unsetenv. An empty optional stands for an unset variable
 * when the value is read, saved and restored.
 */
#include "test_support/environment.h"

#ifdef _WIN32
#include "platform/windows/windows_api.h"

#include <vector>
#else
#include <cstdlib>
#endif

namespace velmaran::testing {
namespace {

#ifdef _WIN32
// Environment names and values of the tests are ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// 32,768 wide characters hold the largest value Windows allows. A length of 0 also means an empty
// value, so the error is cleared first and only ERROR_ENVVAR_NOT_FOUND means unset.
std::optional<std::string> Get(const std::string& name) {
  std::vector<wchar_t> value(32768);
  ::SetLastError(ERROR_SUCCESS);
  const DWORD length =
      ::GetEnvironmentVariableW(Wide(name).c_str(), value.data(), static_cast<DWORD>(value.size()));
  if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  return std::string(value.begin(), value.begin() + length);
}

void Set(const std::string& name, const std::optional<std::string>& value) {
  ::SetEnvironmentVariableW(Wide(name).c_str(), value ? Wide(*value).c_str() : nullptr);
}
#else
std::optional<std::string> Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void Set(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}
#endif

}  // namespace

// saved_ is read before the new value is set, so the destructor brings back the earlier value, or
// removes the variable if it had none.
ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name), saved_(Get(name)) {
  Set(name_, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
}

ScopedEnvironment::~ScopedEnvironment() { Set(name_, saved_); }

}  // namespace velmaran::testing

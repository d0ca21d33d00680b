/*
 * Answers questions about the running process: its executable's path, its processor time,
 * environment variables and the user's configuration folder. Text comes back converted from UTF-16
 * to UTF-8. A failure gives an empty string, or zero for the time.
 */
#include <vector>

#include "platform/process.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {

std::string ProgramPath() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return "";
    if (length < name.size()) return WideToUtf8(std::wstring_view(name.data(), length));
    // A length equal to the buffer size means the path was cut short. The buffer then doubles
    // (260, 520, and so on) and the call repeats, giving up once 32768 units were not enough.
    if (name.size() >= 32768) return "";
    name.resize(name.size() * 2);
  }
}

double ProcessorSeconds() {
  FILETIME created, ended, kernel, user;
  if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
  // Both count units of 100 nanoseconds.
  const auto seconds = [](const FILETIME& time) {
    return static_cast<double>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

std::string EnvironmentVariable(const char* name) {
  std::wstring wideName;
  if (!Utf8ToWide(name, wideName)) return "";
  std::vector<wchar_t> value(256);
  for (;;) {
    const DWORD length =
        ::GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return "";
    if (length < value.size()) return WideToUtf8(std::wstring_view(value.data(), length));
    // Too small a buffer makes the call return the size needed, terminator included. So the next
    // pass normally fits, and the loop only repeats if the value grows in between.
    value.resize(length);
  }
}

std::string UserConfigFolder() { return EnvironmentVariable("APPDATA"); }

}  // namespace velmaran::platform

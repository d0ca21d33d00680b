/*
 * Gives facts about the running process on POSIX: the program's own path, the processor time it
 * has used, its environment values and the user's configuration folder.
 */
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/process.h"

namespace velmaran::platform {

std::string ProgramPath() {
  std::error_code error;
  // /proc/self/exe is a Linux link to the running program; where it is missing the result is
  // empty.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.string();
}

double ProcessorSeconds() {
  struct rusage usage {};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  const auto seconds = [](const timeval& time) {
    // Adds user and system time, converting microseconds to seconds: 2 s and 500000 µs give 2.5.
    return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string UserConfigFolder() {
  const std::string configHome = EnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require; the fallback
  // is $HOME/.config, or empty without HOME.
  if (!configHome.empty() && configHome.front() == '/') return configHome;
  const std::string home = EnvironmentVariable("HOME");
  return home.empty() ? std::string() : home + "/.config";
}

}  // namespace velmaran::platform

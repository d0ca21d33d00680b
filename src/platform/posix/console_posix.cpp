/*
 * Writes UTF-8 text straight to standard output or error and tells whether each one is a terminal;
 * the hooks for a closing console and for waiting on a key do nothing here.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace velmaran::platform {

bool WriteStandardStream(StandardStream stream, std::string_view utf8) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  while (!utf8.empty()) {
    const ssize_t wrote = ::write(fd, utf8.data(), utf8.size());
    if (wrote < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure, so the loop cannot spin forever.
    if (wrote <= 0) return false;
    utf8.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

bool IsConsole(StandardStream stream) {
  return ::isatty(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

bool ConsoleClosesWithProgram() { return false; }

void WaitForKey() {}

}  // namespace velmaran::platform

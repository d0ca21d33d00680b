/*
 * Runs shell commands for POSIX-only tests. RunCommand makes the command run in the folder with
 * standard error sent to a file there, reads standard output through popen, and returns both with
 * the exit status. ShellQuote wraps words in single quotes for such commands. UnprivilegedPrefix
 * chooses how a command gives up root.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "test_support/files.h"
#include "test_support/shell.h"

namespace velmaran::testing {

std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    // A quote ends the quoted run, adds an escaped quote, then reopens it: it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

ProcessResult RunCommand(const std::string& command, const std::string& folder) {
  const std::string errFile = folder + "/.stderr";
  // The command runs only if the cd succeeds. Standard error goes to .stderr in the folder, which
  // is read and removed afterwards.
  const std::string full = "cd " + ShellQuote(folder) + " && " + command + " 2>" + ShellQuote(errFile);
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen failed");
  ProcessResult result;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, got);
  int status = pclose(pipe);
  // A shell ended by a signal gives -1.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (std::filesystem::exists(errFile)) {
    result.err = ReadFile(errFile);
    std::filesystem::remove(errFile);
  }
  return result;
}

std::optional<std::string> UnprivilegedPrefix() {
  // A user who is not root gets an empty prefix; root without setpriv gets nullopt.
  if (geteuid() != 0) return std::string();
  if (std::system("setpriv --version >/dev/null 2>&1") != 0) return std::nullopt;
  return std::string("setpriv --reuid=65534 --regid=65534 --clear-groups ");
}

}  // namespace velmaran::testing

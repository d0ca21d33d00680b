#pragma once
// Runs a program of this project and captures its output and exit status.
#include <optional>
#include <string>

namespace velmaran::testing {

struct ProcessResult {
  int exitStatus = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `command` through the shell in the given folder.
ProcessResult RunCommand(const std::string& command, const std::string& folder);

// Quotes a word for the shell.
std::string ShellQuote(const std::string& word);

// What to put before a command so that it runs without root's rights, where
// file modes bind: nothing for a user who is not root; for root (CI runs as
// root) setpriv to the user nobody, which then needs the test's folder opened
// to everyone. nullopt when root has no setpriv.
std::optional<std::string> UnprivilegedPrefix();

}  // namespace velmaran::testing

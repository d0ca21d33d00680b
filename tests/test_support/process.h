#pragma once
// Runs a program of this project and captures its output and exit status.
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

}  // namespace velmaran::testing

#pragma once
// Commands through the POSIX shell, for the tests that need one (another
// user's rights, a namespace of their own, GDAL's programs). Not on Windows.
#include <optional>
#include <string>

#include "test_support/process.h"

namespace velmaran::testing {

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

#pragma once
// How the words of a Windows program's command line are written so that the
// program reads them back as they were (the rules of CommandLineToArgvW and
// of the C runtime's own parsing). Kept apart from the system calls so that
// they read and test the same on every platform.
#include <string>
#include <string_view>
#include <vector>

namespace velmaran::platform {

// One argument as the command line holds it: as it is when it has no blank
// and no quote, else in quotes, with the backslashes before a quote doubled.
std::string QuoteWindowsArgument(std::string_view word);

// The whole command line: the program's name in quotes (it may hold no
// quote), then each argument quoted, separated by blanks.
std::string WindowsCommandLine(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace velmaran::platform

#pragma once
// The program's arguments as the core takes them: UTF-8. On POSIX they are
// the bytes of argv (the terminal's encoding, UTF-8 by convention); on
// Windows they are read from the command line as UTF-16, since argv holds
// them in the ANSI code page, which loses every character it lacks.
#include <string>
#include <vector>

namespace velmaran::platform {

// The arguments after the program's own name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace velmaran::platform

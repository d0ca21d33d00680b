#pragma once
// What the program knows of its own process.
#include <string>

namespace velmaran::platform {

// The program's own file, UTF-8; empty when the system does not tell.
std::string ProgramPath();

// Processor time the process has used so far (user and system), in seconds.
double ProcessorSeconds();

// The value of an environment variable, UTF-8; empty when it is not set.
std::string EnvironmentVariable(const char* name);

// The folder where the user's programs keep their settings: on POSIX
// $XDG_CONFIG_HOME when it is an absolute name, else $HOME/.config; on
// Windows %APPDATA%. Empty when none is known.
std::string UserConfigFolder();

}  // namespace velmaran::platform

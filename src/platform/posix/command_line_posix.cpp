/*
 * Gives the arguments after the program name; an argc of 0 or 1 gives none.
 */
#include "platform/command_line.h"

namespace velmaran::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace velmaran::platform

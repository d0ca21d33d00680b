/*
 * Reads the two requests the window acts on at start from the arguments that follow the program's
 * name.
 */
#include "window/start_options.h"

namespace velmaran::window {

std::optional<UnattendedRequest> FindUnattendedRequest(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front() != "-M") return std::nullopt;
  return UnattendedRequest{arguments.size() > 1 ? arguments[1] : std::string()};
}

std::optional<std::string> FindHeaderArgument(const std::vector<std::string>& arguments) {
  // Needs exactly one argument that does not start with "-", so "-M" alone or two names give
  // nullopt.
  if (arguments.size() != 1 || arguments.front().empty() || arguments.front().front() == '-')
    return std::nullopt;
  return arguments.front();
}

}  // namespace velmaran::window

#include "window/start_options.h"

namespace velmaran::window {

std::optional<UnattendedRequest> FindUnattendedRequest(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front() != "-M") return std::nullopt;
  return UnattendedRequest{arguments.size() > 1 ? arguments[1] : std::string()};
}

}  // namespace velmaran::window

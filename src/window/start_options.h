#pragma once
// What the command line asks of the window at start.
#include <optional>
#include <string>
#include <vector>

namespace velmaran::window {

// An unattended run: "-M" (exactly, upper case) as the first argument, the
// settings file as the second. Further arguments are ignored.
struct UnattendedRequest {
  std::string settingsFile;  // UTF-8; empty: keep the names of the program's own settings file
};

// The request in the arguments that follow the program's name (UTF-8);
// nullopt when the window is to wait for the user.
std::optional<UnattendedRequest> FindUnattendedRequest(const std::vector<std::string>& arguments);

// A header file given as the only argument (a file dropped on the program,
// or opened with it by its association); nullopt otherwise.
std::optional<std::string> FindHeaderArgument(const std::vector<std::string>& arguments);

}  // namespace velmaran::window

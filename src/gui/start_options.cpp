/*
 * Reads the command line for an unattended request and picks a display mode from environment
 * variables. The two results are independent, and the caller passes the first into the second.
 */
#include "gui/start_options.h"

namespace velmaran::gui {
namespace {

bool IsSet(const char* variable) { return variable != nullptr && *variable != '\0'; }

}  // namespace

std::optional<UnattendedRequest> FindUnattendedRequest(const QStringList& arguments) {
  if (arguments.isEmpty() || arguments.front() != QStringLiteral("-M")) return std::nullopt;
  // A lone "-M" still makes a request, with an empty settings file name.
  return UnattendedRequest{arguments.size() > 1 ? arguments[1] : QString()};
}

DisplayChoice ChooseDisplay(bool unattended, const char* display, const char* waylandDisplay,
                            const char* qtPlatform) {
  if (IsSet(display) || IsSet(waylandDisplay) || IsSet(qtPlatform)) return DisplayChoice::Platform;
  return unattended ? DisplayChoice::Offscreen : DisplayChoice::None;
}

}  // namespace velmaran::gui

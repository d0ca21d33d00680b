/*
 * Decides from the environment whether the window opens on a display, runs offscreen, or must not
 * start.
 */
#include "gui/display_choice.h"

namespace velmaran::gui {
namespace {

bool IsSet(const char* variable) { return variable != nullptr && *variable != '\0'; }

}  // namespace

DisplayChoice ChooseDisplay(bool unattended, const char* display, const char* waylandDisplay,
                            const char* qtPlatform) {
  if (IsSet(display) || IsSet(waylandDisplay) || IsSet(qtPlatform)) return DisplayChoice::Platform;
  // With no display, only an unattended run may go offscreen.
  return unattended ? DisplayChoice::Offscreen : DisplayChoice::None;
}

}  // namespace velmaran::gui

#pragma once
// Whether the window can be shown: a display, or none but an unattended run
// that needs none.
namespace velmaran::gui {

enum class DisplayChoice {
  Platform,   // a display is there, or the user chose a Qt platform
  Offscreen,  // no display, but an unattended run needs none
  None,       // no display and a window the user must see: refuse to start
};

// From DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM (null or empty when unset).
DisplayChoice ChooseDisplay(bool unattended, const char* display, const char* waylandDisplay,
                            const char* qtPlatform);

}  // namespace velmaran::gui

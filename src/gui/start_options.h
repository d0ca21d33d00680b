#pragma once
// What the command line and the environment ask of the program at start.
#include <QString>
#include <QStringList>
#include <optional>

namespace velmaran::gui {

// An unattended run: "-M" (exactly, upper case) as the first argument, the
// settings file as the second. Further arguments are ignored.
struct UnattendedRequest {
  QString settingsFile;  // empty: keep the names of the program's own settings file
};

// The request in the arguments that follow the program's name; nullopt when
// the window is to wait for the user.
std::optional<UnattendedRequest> FindUnattendedRequest(const QStringList& arguments);

enum class DisplayChoice {
  Platform,   // a display is there, or the user chose a Qt platform
  Offscreen,  // no display, but an unattended run needs none
  None,       // no display and a window the user must see: refuse to start
};

// From DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM (null or empty when unset).
DisplayChoice ChooseDisplay(bool unattended, const char* display, const char* waylandDisplay,
                            const char* qtPlatform);

}  // namespace velmaran::gui

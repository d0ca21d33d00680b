// velmaran.exe: the desktop window for Windows. "-M [SETTINGS]" converts
// unattended and closes.
#include "app/settings.h"
#include "platform/command_line.h"
#include "win/velmaran_window.h"
#include "win/windows_api.h"

int main(int argc, char** argv) {
  using namespace velmaran;
  // Registers the standard and bar control classes, including the status bar, before any window is
  // created.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);

  window::ControllerSetup setup;
  setup.arguments = platform::CommandLineArguments(argc, argv);
  setup.settingsFile = app::ProgramSettingsFile();
  win::VelmaranWindow window(::GetModuleHandleW(nullptr), std::move(setup));
  window.Show(SW_SHOWNORMAL);
  // Blocks until the window is destroyed, then returns the status as the process exit code.
  return window.RunMessageLoop();
}

// velmaran: the desktop window. "-M SETTINGS" converts unattended and closes,
// also on a machine without a display.
#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>

#include "app/settings.h"
#include "gui/display_choice.h"
#include "gui/translations.h"
#include "gui/velmaran_window.h"
#include "window/start_options.h"

int main(int argc, char** argv) {
  using namespace velmaran::gui;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool unattended = velmaran::window::FindUnattendedRequest(arguments).has_value();

  switch (ChooseDisplay(unattended, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                        std::getenv("QT_QPA_PLATFORM"))) {
    case DisplayChoice::Platform: break;
    case DisplayChoice::Offscreen: setenv("QT_QPA_PLATFORM", "offscreen", 1); break;
    case DisplayChoice::None:
      std::cerr << "velmaran: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                   "Run unattended with: velmaran -M SETTINGS-FILE, or convert with velmaran-convert.\n";
      return 2;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(velmaran::window::kMessageTitle));
  InstallJapaneseTranslations(application);

  WindowSetup setup;
  setup.arguments = QApplication::arguments().mid(1);
  setup.settingsFile = QString::fromStdString(velmaran::app::ProgramSettingsFile());
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
    // Nobody could close a message box here: the message goes to standard
    // error and the program ends with status 1. (An unattended run shows no
    // box anywhere.)
    setup.showMessage = [](QWidget*, const QString& message) {
      std::cerr << "velmaran: " << message.toStdString() << '\n';
      QCoreApplication::exit(1);
    };
  }

  VelmaranWindow window(std::move(setup));
  window.show();
  const int status = QApplication::exec();
  // An unattended run that failed closes the window as one that succeeded does.
  return status != 0 ? status : window.Controller().ExitStatus();
}

/*
 * Converts between the window's Unicode text and the core's code page 932 bytes. Each direction
 * handles text that does not convert in its own way, as the declarations describe.
 */
#include "gui/window_text.h"

#include "toolkit/cp932.h"
#include "toolkit/io_error.h"

namespace velmaran::gui {

QString FromCp932(std::string_view cp932) { return QString::fromStdString(Cp932ToUtf8Lossy(cp932)); }

std::string NameForRun(const QString& name) { return Cp932FileName(name.toStdString()); }

std::string SettingsFileForCore(const QString& fileName) {
  std::string utf8 = fileName.toStdString();
  if (auto cp932 = TryUtf8ToCp932(utf8)) return *cp932;
  return utf8;
}

}  // namespace velmaran::gui

/*
 * Passes a settings file's name to the core: code page 932 when possible, else unchanged UTF-8.
 */
#include "window/window_text.h"

#include "toolkit/cp932.h"

namespace velmaran::window {

std::string SettingsFileForCore(const std::string& utf8Name) {
  if (auto cp932 = toolkit::TryUtf8ToCp932(utf8Name)) return *cp932;
  return utf8Name;
}

}  // namespace velmaran::window

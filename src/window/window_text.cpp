#include "window/window_text.h"

#include "toolkit/cp932.h"

namespace velmaran::window {

std::string DisplayText(std::string_view cp932) {
  const std::string utf8 = Cp932ToUtf8Lossy(cp932);
  std::string shown;
  shown.reserve(utf8.size());
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string SettingsFileForCore(const std::string& utf8Name) {
  if (auto cp932 = TryUtf8ToCp932(utf8Name)) return *cp932;
  return utf8Name;
}

}  // namespace velmaran::window

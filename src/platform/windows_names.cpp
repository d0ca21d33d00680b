#include "platform/windows_names.h"

namespace velmaran::platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpper(text[i]) != upper[i]) return false;
  }
  return true;
}

// "1" to "9", "0", or a superscript ¹ ² ³ (UTF-8), which Windows counts as digits here.
bool IsPortDigit(std::string_view text) {
  if (text.size() == 1) return text[0] >= '0' && text[0] <= '9';
  return text == "\xC2\xB9" || text == "\xC2\xB2" || text == "\xC2\xB3";
}

// The length of the text in UTF-16 units: one per character, two for one
// beyond U+FFFF (a four-byte sequence in UTF-8).
size_t Utf16Length(std::string_view utf8) {
  size_t length = 0;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++length;
    if (byte >= 0xF0) ++length;
  }
  return length;
}

// The longest name of one file or folder on Windows' file systems, in UTF-16 units.
constexpr size_t kLongestPart = 255;

}  // namespace

bool IsWindowsDeviceName(std::string_view component) {
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (EqualsIgnoringCase(base, device)) return true;
  }
  if (base.size() < 4) return false;
  const std::string_view port = base.substr(0, 3);
  return (EqualsIgnoringCase(port, "COM") || EqualsIgnoringCase(port, "LPT")) && IsPortDigit(base.substr(3));
}

bool CheckWindowsPath(std::string_view utf8Path, SystemError& error) {
  std::string_view rest = utf8Path;
  if (rest.substr(0, 4) == "\\\\?\\") rest.remove_prefix(4);
  // A drive: "C:" before anything else.
  if (rest.size() >= 2 && rest[1] == ':' && AsciiUpper(rest[0]) >= 'A' && AsciiUpper(rest[0]) <= 'Z') {
    rest.remove_prefix(2);
  }
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end == rest.size() ? end : end + 1);
    if (part.empty() || part == "." || part == "..") continue;
    for (char c : part) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || c == ':' || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*') {
        error = {ErrorKind::InvalidName, 0};
        return false;
      }
    }
    if (part.back() == '.' || part.back() == ' ') {
      error = {ErrorKind::InvalidName, 0};
      return false;
    }
    if (IsWindowsDeviceName(part)) {
      error = {ErrorKind::ReservedName, 0};
      return false;
    }
    if (Utf16Length(part) > kLongestPart) {
      error = {ErrorKind::NameTooLong, 0};
      return false;
    }
  }
  return true;
}

}  // namespace velmaran::platform

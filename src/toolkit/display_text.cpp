#include "toolkit/display_text.h"

#include <optional>

#include "toolkit/cp932.h"
#include "toolkit/file_name_text.h"

namespace velmaran::toolkit {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value, int digits) {
  for (int digit = digits - 1; digit >= 0; --digit) out.push_back(kHex[(value >> (4 * digit)) & 0xF]);
}

// Characters that change how the text around them is shown (direction
// overrides and isolates, invisible joiners, tags): a folder name may hold
// them, so a message about it writes them out as well.
bool ChangesTheTextAround(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

}  // namespace

std::string EscapeControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x20 || byte == 0x7F) {
      out.append("\\x");
      AppendHex(out, byte, 2);
    } else if (byte == 0xC2 && at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[at + 1]) <= 0x9F) {
      // U+0080 to U+009F: the C1 controls, CSI (U+009B) among them.
      out.append("\\u00");
      AppendHex(out, static_cast<unsigned char>(utf8[++at]), 2);
    } else if (byte >= 0xE2) {
      size_t next = at;
      const std::optional<char32_t> character = ReadUtf8Character(utf8, next);
      if (character && ChangesTheTextAround(*character)) {
        out.append(*character > 0xFFFF ? "\\U" : "\\u");
        AppendHex(out, *character, *character > 0xFFFF ? 8 : 4);
        at = next - 1;
      } else {
        out.push_back(static_cast<char>(byte));
      }
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

std::string DisplayUtf8(std::string_view cp932) { return EscapeControls(NameToUtf8Lossy(cp932)); }

}  // namespace velmaran::toolkit

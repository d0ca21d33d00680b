#include "toolkit/display_text.h"

#include "toolkit/cp932.h"

namespace velmaran {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value, int digits) {
  for (int digit = digits - 1; digit >= 0; --digit) out.push_back(kHex[(value >> (4 * digit)) & 0xF]);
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
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

std::string DisplayUtf8(std::string_view cp932) { return EscapeControls(Cp932ToUtf8Lossy(cp932)); }

}  // namespace velmaran

/*
 * Builds JSON string literals from UTF-8, escaping quotes, backslashes and control characters;
 * inside a script element it also escapes "<", ">", "&" and U+2028 and U+2029. Code page 932 text
 * is converted to UTF-8 first.
 */
#include "report/json_text.h"

#include "toolkit/cp932.h"

namespace velmaran::report {
namespace {

void AppendUnicodeEscape(std::string& out, unsigned value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.append("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0xF]);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8, JsonPlace place) {
  const bool script = place == JsonPlace::ScriptElement;
  out.push_back('"');
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    switch (byte) {
      case '"': out.append("\\\""); continue;
      case '\\': out.append("\\\\"); continue;
      case '\n': out.append("\\n"); continue;
      case '\r': out.append("\\r"); continue;
      case '\t': out.append("\\t"); continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F || (script && (byte == '<' || byte == '>' || byte == '&'))) {
      AppendUnicodeEscape(out, byte);
    } else if (script && byte == 0xE2 && i + 2 < utf8.size() && utf8[i + 1] == '\x80' &&
               (utf8[i + 2] == '\xA8' || utf8[i + 2] == '\xA9')) {
      // U+2028 and U+2029 end a line in older scripts' string literals.
      AppendUnicodeEscape(out, utf8[i + 2] == '\xA8' ? 0x2028 : 0x2029);
      // Skips the two trailing bytes that the escape has already stood for.
      i += 2;
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  out.push_back('"');
}

void AppendJsonCp932(std::string& out, std::string_view cp932, JsonPlace place) {
  AppendJsonString(out, toolkit::Cp932ToUtf8Lossy(cp932), place);
}

}  // namespace velmaran::report

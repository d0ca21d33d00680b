/*
 * Turns the bytes of a --batch-list file into UTF-8 text. DetectListEncoding picks the encoding
 * from a byte order mark or, without one, from whether the whole file passes the strict UTF-8
 * test. ListTextAsUtf8 then passes the bytes on, drops the mark, or decodes UTF-16 or code page
 * 932, and each refusal is built by Unreadable with a line counted from 1.
 */
#include "cli/list_text.h"

#include <cstdint>
#include <stdexcept>

#include "toolkit/cp932.h"

namespace velmaran::cli {
namespace {

// The length of the valid UTF-8 character at the start of the text, 0 when
// there is none (an overlong form, a surrogate, a stray or missing byte).
size_t Utf8CharacterLength(std::string_view text) {
  // Precondition: text is not empty, since byte(0) is read before any size check; IsUtf8 only
  // calls this on non-empty text.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t minimum = 0;
  uint32_t code = 0;
  // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above only code points
  // past 0x10FFFF, so these ranges leave them to the refusal below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Worked example: E2 82 AC builds 0x2, then 0x82, then 0x20AC, which is at least 0x800, so the
    // length is 3; E0 80 80 builds 0 and is refused as overlong.
    code = code << 6 | (byte(i) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = Utf8CharacterLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

// code must be at most 0x10FFFF, which Utf16ToUtf8 never exceeds.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code >> 18));
    out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::runtime_error Unreadable(const std::string& list, size_t line, std::string_view encoding) {
  return std::runtime_error(list + ":" + std::to_string(line) + ": " + std::string(encoding) +
                            " として読めないバイトがあります");
}

// UTF-16 without its mark; a lone surrogate or an odd last byte is refused.
std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian, const std::string& list) {
  std::string out;
  size_t line = 1;
  const auto unit = [&](size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<uint32_t>(littleEndian ? (second << 8 | first) : (first << 8 | second));
  };
  // An odd count is refused before any unit is read, so unit(i + 1) never reads past the end.
  if (bytes.size() % 2 != 0) throw Unreadable(list, line, "UTF-16");
  for (size_t i = 0; i < bytes.size(); i += 2) {
    uint32_t code = unit(i);
    // A high surrogate joins the next unit only when that unit is a low one: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Otherwise the high surrogate stays alone and is
    // refused below.
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (code >= 0xD800 && code <= 0xDFFF) throw Unreadable(list, line, "UTF-16");
    // A refusal's line counts the line feeds already decoded, so it names the line that holds the
    // bad unit.
    if (code == '\n') ++line;
    AppendUtf8(out, code);
  }
  return out;
}

std::string Cp932ListToUtf8(std::string_view bytes, const std::string& list) {
  std::string out;
  size_t line = 1;
  // Each line is decoded on its own so a refusal can name it; a code page 932 trail byte is never
  // 0x0A, so cutting at line feeds never splits a character.
  for (size_t start = 0; start < bytes.size(); ++line) {
    size_t end = bytes.find('\n', start);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    const auto text = toolkit::TryCp932ToUtf8(bytes.substr(start, end - start));
    if (!text) throw Unreadable(list, line, "Shift-JIS (コードページ 932)");
    out += *text;
    start = end;
  }
  return out;
}

}  // namespace

ListEncoding DetectListEncoding(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return ListEncoding::Utf8WithMark;
  // The UTF-16 marks must be tested here: FF and FE are never valid in UTF-8, so a UTF-16 list
  // would otherwise be taken for code page 932.
  if (bytes.substr(0, 2) == "\xFF\xFE") return ListEncoding::Utf16Le;
  if (bytes.substr(0, 2) == "\xFE\xFF") return ListEncoding::Utf16Be;
  return IsUtf8(bytes) ? ListEncoding::Utf8 : ListEncoding::Cp932;
}

std::string ListTextAsUtf8(std::string_view bytes, const std::string& utf8ListName) {
  switch (DetectListEncoding(bytes)) {
    case ListEncoding::Utf8: return std::string(bytes);
    case ListEncoding::Utf8WithMark: {
      bytes.remove_prefix(3);
      if (!IsUtf8(bytes)) {
        size_t line = 1;
        // Only the line number is sought here. A line feed cannot sit inside a UTF-8 sequence, so
        // when the whole text fails some line fails too, and the loop stops at it.
        for (size_t start = 0;; ++line) {
          const size_t end = bytes.find('\n', start);
          if (!IsUtf8(bytes.substr(start, end == std::string_view::npos ? end : end - start))) break;
          start = end + 1;
        }
        throw Unreadable(utf8ListName, line, "UTF-8");
      }
      return std::string(bytes);
    }
    case ListEncoding::Utf16Le: return Utf16ToUtf8(bytes.substr(2), true, utf8ListName);
    case ListEncoding::Utf16Be: return Utf16ToUtf8(bytes.substr(2), false, utf8ListName);
    case ListEncoding::Cp932: return Cp932ListToUtf8(bytes, utf8ListName);
  }
  // Reached only for a value outside ListEncoding's enumerators.
  return std::string(bytes);
}

}  // namespace velmaran::cli

/*
 * Converts between UTF-8 and code page 932 by table lookups: NextUtf8 decodes one strict UTF-8
 * character, CodeOf finds its code through a bitmap page and a rank, and the reverse direction
 * reads the single-byte and lead/trail tables. The Try functions fail the whole text on any bad
 * character. The Lossy ones first try the whole text, then convert piece by piece and replace each
 * piece that fails.
 */
#include "toolkit/cp932.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

#include "toolkit/cp932_table.h"

namespace velmaran::toolkit {
namespace {

namespace table = cp932_table;

// Above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The code of a character below U+10000, or kNone.
std::uint16_t CodeOf(char32_t character) {
  // The caller must pass a character below U+10000, because its high byte indexes the 256-entry
  // page index.
  const table::EncodePage& page = table::kPages[table::kPageIndex[character >> 8]];
  unsigned low = character & 0xFF;
  std::uint64_t word = page.map[low >> 6];
  std::uint64_t bit = std::uint64_t{1} << (low & 63);
  if ((word & bit) == 0) return table::kNone;
  // The code's place is the word's first index plus the count of set bits below this one. For
  // example, low byte 0x45 is bit 5 of word 1, and with two lower bits set the code is
  // kCodes[first[1] + 2].
  return table::kCodes[page.first[low >> 6] + std::popcount(word & (bit - 1))];
}

// Reads one strictly formed UTF-8 character at text[at] (no overlong forms,
// no surrogates, nothing above U+10FFFF), advancing at; kNoCharacter when
// the bytes there are not one.
char32_t NextUtf8(std::string_view text, size_t& at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  size_t length;
  char32_t character;
  // Per lead byte: E0 needs A0 to BF (no overlong three-byte form), ED needs 80 to 9F (no
  // surrogate), F0 needs 90 to BF (no overlong four-byte form), F4 needs 80 to 8F (nothing above
  // U+10FFFF); C0, C1 and F5 up are refused outright.
  unsigned char low = 0x80;  // the range of the second byte, narrowed to refuse overlongs and surrogates
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kNoCharacter;
  }
  // Requires at to lie inside text; at moves only on success, so a failure leaves it where it was.
  if (text.size() - at < length) return kNoCharacter;
  if (byte(at + 1) < low || byte(at + 1) > high) return kNoCharacter;
  for (size_t i = 1; i < length; ++i) {
    unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return kNoCharacter;
    character = character << 6 | (next & 0x3F);
  }
  at += length;
  return character;
}

}  // namespace

std::optional<char32_t> ReadUtf8Character(std::string_view utf8, size_t& at) {
  const char32_t character = NextUtf8(utf8, at);
  if (character == kNoCharacter) return std::nullopt;
  return character;
}

void AppendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | character >> 6);
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    // For example, U+3042 gives E3 81 82.
    out += static_cast<char>(0xE0 | character >> 12);
    out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | character >> 18);
    out += static_cast<char>(0x80 | (character >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

std::optional<std::string> TryUtf8ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    char32_t character = NextUtf8(utf8, at);
    if (character == kNoCharacter) return std::nullopt;
    // Tag characters are skipped before the U+FFFF limit, which would otherwise refuse them.
    if (character >= table::kFirstDropped && character <= table::kLastDropped) continue;
    if (character > 0xFFFF) return std::nullopt;
    std::uint16_t code = CodeOf(character);
    if (code == table::kNone) return std::nullopt;
    // A code above 0xFF is written lead byte first, then trail byte.
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return out;
}

std::optional<std::string> TryCp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() + cp932.size() / 2);
  for (size_t at = 0; at < cp932.size(); ++at) {
    unsigned char byte = static_cast<unsigned char>(cp932[at]);
    std::uint16_t character = table::kSingleByte[byte];
    if (character == table::kNone) {
      std::uint8_t row = table::kLeadRow[byte];
      // A lead byte in the text's last place has no trail and fails the whole text.
      if (row == table::kNoRow || at + 1 == cp932.size()) return std::nullopt;
      unsigned trail = static_cast<unsigned char>(cp932[++at]);
      if (trail < table::kFirstTrail || trail > table::kLastTrail) return std::nullopt;
      character = table::kDoubleByte[row][trail - table::kFirstTrail];
      if (character == table::kNone) return std::nullopt;
    }
    AppendUtf8(out, character);
  }
  return out;
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
  if (auto whole = TryUtf8ToCp932(utf8)) return *whole;
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    // The piece length comes from the lead byte alone and is clamped at the end. A failing piece
    // becomes one "?", and a tag character becomes nothing.
    size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    len = std::min(len, utf8.size() - i);
    auto piece = TryUtf8ToCp932(utf8.substr(i, len));
    out += piece ? *piece : std::string("?");
    i += len;
  }
  return out;
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
  if (auto whole = TryCp932ToUtf8(cp932)) return *whole;
  std::string out;
  size_t i = 0;
  while (i < cp932.size()) {
    unsigned char b = static_cast<unsigned char>(cp932[i]);
    // A lead byte takes the next byte with it, so an invalid pair becomes a single U+FFFD (bytes
    // EF BF BD).
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    size_t len = (lead && i + 1 < cp932.size()) ? 2 : 1;
    if (auto piece = TryCp932ToUtf8(cp932.substr(i, len))) {
      out += *piece;
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += len;
  }
  return out;
}

std::string Sjis(std::string_view utf8) {
  auto converted = TryUtf8ToCp932(utf8);
  if (!converted) throw std::logic_error("text not representable in code page 932: " + std::string(utf8));
  return *converted;
}

}  // namespace velmaran::toolkit

/*
 * Checks names bound for MapInfo's script for characters that could end their place there. Each
 * check converts the code page 932 name to UTF-8, decodes it character by character and applies
 * its own predicate. The first character refused is named for the message through CharacterName,
 * which spells some control characters by short names and others as U+ with four hex digits,
 * adding the character itself when it converts back to code page 932.
 */
#include "toolkit/script_names.h"

#include <optional>

#include "toolkit/cp932.h"

namespace velmaran::toolkit {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The C0 controls, DEL and the C1 range 0x80 to 0x9F, which a decoded character such as U+0085 can
// fall in.
bool IsControl(char32_t character) {
  return character < 0x20 || character == 0x7F || (character >= 0x80 && character <= 0x9F);
}

bool IsTableNameAscii(char32_t character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9') || character == '_';
}

// The next character of valid UTF-8 text (the checks decode the name's UTF-8 form).
char32_t NextCharacter(std::string_view utf8, size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  // The lead byte's high bits give the count of continuation bytes: 0xE3 gives 2, and the mask
  // 0x3F >> 2 = 0x0F keeps its low four bits.
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t character = lead & (0x3F >> more);
  // The loop stops at the end of the text if a sequence is cut short.
  for (int i = 0; i < more && at < utf8.size(); ++i) {
    character = character << 6 | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
  }
  return character;
}

UserText UnusableCharacter(char32_t character) {
  return UserText::FromUtf8("使えない文字 ") + CharacterName(character) + UserText::FromUtf8(" があります");
}

// The problem of the name's characters, each judged by `allowed`.
template <typename Allowed>
UserText CharacterProblem(std::string_view cp932Name, Allowed allowed) {
  // A name that does not convert to UTF-8 is refused as a whole before any character is judged.
  const std::optional<std::string> utf8 = TryCp932ToUtf8(cp932Name);
  if (!utf8) return UserText::FromUtf8("Shift-JIS (コードページ 932) の文字でないバイトがあります");
  for (size_t at = 0; at < utf8->size();) {
    const char32_t character = NextCharacter(*utf8, at);
    if (!allowed(character)) return UnusableCharacter(character);
  }
  // A name whose every character passes gives the empty text.
  return {};
}

}  // namespace

UserText CharacterName(char32_t character) {
  switch (character) {
    case 0x00: return UserText::FromUtf8("NUL");
    case 0x09: return UserText::FromUtf8("TAB");
    case 0x0A: return UserText::FromUtf8("LF");
    case 0x0D: return UserText::FromUtf8("CR");
    case 0x1B: return UserText::FromUtf8("ESC");
    case 0x7F: return UserText::FromUtf8("DEL");
    default: break;
  }
  std::string name = "U+";
  // Four hex digits from the top nibble down: 0x22 gives 0, 0, 2, 2, so "U+0022".
  for (int digit = 3; digit >= 0; --digit) name.push_back(kHex[(character >> (4 * digit)) & 0xF]);
  if (!IsControl(character)) {
    std::string utf8;
    // The character is encoded to UTF-8 by hand, in one to three bytes, so that it can be
    // converted to code page 932; without a code page 932 form it gets no parentheses.
    if (character < 0x80) {
      utf8.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | character >> 6));
      utf8.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xE0 | character >> 12));
      utf8.push_back(static_cast<char>(0x80 | (character >> 6 & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
    if (auto cp932 = TryUtf8ToCp932(utf8)) name.append(" (").append(*cp932).append(")");
  }
  // FromCp932 because the appended character is already code page 932 bytes.
  return UserText::FromCp932(name);
}

UserText QuotedNameProblem(std::string_view cp932Name) {
  // Anything but the double quote and control characters passes, so characters beyond ASCII are
  // allowed.
  return CharacterProblem(cp932Name, [](char32_t c) { return c != '"' && !IsControl(c); });
}

// ASCII characters must be letters, digits or "_"; beyond ASCII, only C1 controls and U+3000 are
// refused.
UserText TableNameProblem(std::string_view cp932Name) {
  // The ideographic space is a blank too.
  return CharacterProblem(
      cp932Name, [](char32_t c) { return c >= 0x80 ? !IsControl(c) && c != 0x3000 : IsTableNameAscii(c); });
}

}  // namespace velmaran::toolkit

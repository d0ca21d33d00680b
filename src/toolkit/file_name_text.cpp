/*
 * Encodes file names given in UTF-8 as code page 932 text in which each character that does not
 * survive the round trip is written as a mark: the kMark byte, its code point in upper-case hex,
 * and kMark again. ForEachPiece splits such text back into code page 932 runs and marks, which
 * NativePath, NameToUtf8Lossy and IsNameText decode. Cp932FileName refuses a name whose file part
 * would need a mark.
 */
#include "toolkit/file_name_text.h"

#include <cstdio>

#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {
namespace {

constexpr char kMark = '\xFD';
// 0x10FFFF has six hex digits.
constexpr size_t kLongestCode = 6;  // 10FFFF

// The character of a well-formed mark at name[at], with `at` moved past it;
// nullopt (and `at` unchanged) when there is none.
std::optional<char32_t> ReadMark(std::string_view name, size_t& at) {
  if (name[at] != kMark) return std::nullopt;
  const size_t end = name.find(kMark, at + 1);
  // A mark needs a closing kMark and one to six upper-case hex digits. For example, mark, "1F600",
  // mark yields U+1F600 and moves at seven bytes on.
  if (end == std::string_view::npos || end == at + 1 || end - at - 1 > kLongestCode) return std::nullopt;
  char32_t code = 0;
  for (size_t i = at + 1; i < end; ++i) {
    const char digit = name[i];
    if (digit >= '0' && digit <= '9') {
      code = code << 4 | static_cast<char32_t>(digit - '0');
    } else if (digit >= 'A' && digit <= 'F') {
      code = code << 4 | static_cast<char32_t>(digit - 'A' + 10);
    } else {
      return std::nullopt;
    }
  }
  // Surrogates and codes above U+10FFFF are not characters, so their would-be marks stay plain
  // bytes.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  at = end + 1;
  return code;
}

// Converts the name to UTF-8 piece by piece: the code page 932 runs by
// `plain`, the marks by `marked`.
template <typename Plain, typename Marked>
void ForEachPiece(std::string_view name, Plain plain, Marked marked) {
  size_t runStart = 0;
  for (size_t at = 0; at < name.size();) {
    const size_t markStart = at;
    if (const std::optional<char32_t> character = ReadMark(name, at)) {
      // plain may get an empty run, at the start or between adjacent marks; the final call after
      // the loop always comes, even when its run is empty.
      plain(name.substr(runStart, markStart - runStart));
      marked(*character);
      runStart = at;
    } else {
      ++at;
    }
  }
  plain(name.substr(runStart));
}

}  // namespace

std::string NameText(std::string_view utf8Name) {
  // This is the fast path for the whole name; the comparison refuses a name whose conversion
  // decodes to other characters.
  if (std::optional<std::string> whole = TryUtf8ToCp932(utf8Name);
      whole && Cp932ToUtf8Lossy(*whole) == utf8Name)
    return *whole;
  std::string name;
  for (size_t at = 0; at < utf8Name.size();) {
    const size_t start = at;
    const std::optional<char32_t> character = ReadUtf8Character(utf8Name, at);
    if (!character) {
      throw RunError(UserText::FromUtf8Lossy(utf8Name) +
                     UserText::FromUtf8(": このファイル名は UTF-8 として正しくありません"));
    }
    const std::string_view given = utf8Name.substr(start, at - start);
    // Kept as it is only when it comes back from code page 932 as itself.
    if (std::optional<std::string> cp932 = TryUtf8ToCp932(given);
        cp932 && Cp932ToUtf8Lossy(*cp932) == given) {
      name += *cp932;
    } else {
      char code[16];
      // The hex is upper case with no leading zeros, as ReadMark reads it: U+1F600, which has no
      // code, becomes mark, 1F600, mark.
      std::snprintf(code, sizeof code, "%X", static_cast<unsigned>(*character));
      name += kMark;
      name += code;
      name += kMark;
    }
  }
  return name;
}

std::string Cp932FileName(std::string_view utf8Name) {
  std::string name = NameText(utf8Name);
  // Marks are allowed in the folder part only; the function returns normally only when the file
  // part holds none.
  const std::optional<char32_t> marked = FirstMarkedCharacter(FilePart(name));
  if (!marked) return name;
  std::string given;
  AppendUtf8(given, *marked);
  const std::string shown = NameText(given);  // its mark: messages show the character itself
  const std::optional<std::string> cp932 = TryUtf8ToCp932(given);
  if (!cp932) {
    throw RunError(
        UserText::FromName(name) +
        UserText::FromUtf8(": このファイル名には Shift-JIS (コードページ 932) で表せない文字 ") +
        UserText::FromName(shown) + UserText::FromUtf8(" (" + CodePointText(*marked)) +
        UserText::FromUtf8(") があります。フォルダの名前には使えますが、ファイル名は出力の名前になります"));
  }
  // The workspace names the files in code page 932 and MapInfo opens them by
  // that name: a name that comes back as another would have it open other files.
  const std::string back = Cp932ToUtf8Lossy(*cp932);
  UserText change;
  // A tag character converts to no bytes at all, so its round trip comes back empty.
  if (back.empty()) {
    change = UserText::FromUtf8("なくなります");
  } else {
    size_t at = 0;
    const std::optional<char32_t> backCharacter = ReadUtf8Character(back, at);
    change = UserText::FromCp932(*cp932) +
             UserText::FromUtf8(" (" + (backCharacter ? CodePointText(*backCharacter) : std::string()) +
                                ") になります");
  }
  throw RunError(
      UserText::FromName(name) +
      UserText::FromUtf8(": このファイル名は Shift-JIS (コードページ 932) にすると別の名前になります（" +
                         CodePointText(*marked) + " が ") +
      change + UserText::FromUtf8("）。ワークスペースが別のファイルを指すので変換しません"));
}

std::string NativePath(const std::string& name) {
  std::string utf8;
  bool valid = true;
  ForEachPiece(
      name,
      [&](std::string_view run) {
        if (const std::optional<std::string> converted = TryCp932ToUtf8(run)) {
          utf8 += *converted;
        } else {
          valid = false;
        }
      },
      [&](char32_t character) { AppendUtf8(utf8, character); });
  // If even one run is not code page 932, the whole name is returned unchanged.
  return valid ? utf8 : name;
}

std::string NameToUtf8Lossy(std::string_view name) {
  std::string utf8;
  ForEachPiece(
      name, [&](std::string_view run) { utf8 += Cp932ToUtf8Lossy(run); },
      [&](char32_t character) { AppendUtf8(utf8, character); });
  return utf8;
}

bool IsNameText(std::string_view text) {
  bool valid = true;
  ForEachPiece(
      text, [&](std::string_view run) { valid = valid && TryCp932ToUtf8(run).has_value(); }, [](char32_t) {});
  return valid;
}

std::optional<char32_t> FirstMarkedCharacter(std::string_view name) {
  for (size_t at = 0; at < name.size(); ++at) {
    size_t mark = at;
    // mark is a copy of at, so a byte that opens no valid mark lets the scan go on at the next
    // byte.
    if (const std::optional<char32_t> character = ReadMark(name, mark)) return character;
  }
  return std::nullopt;
}

std::string CodePointText(char32_t character) {
  char text[16];
  // At least four digits, as in U+00E9 and U+1F600.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

}  // namespace velmaran::toolkit

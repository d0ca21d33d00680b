#include "toolkit/io_error.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran {

std::string IoReason(const platform::SystemError& error) {
  using platform::ErrorKind;
  switch (error.kind) {
    case ErrorKind::AccessDenied: return Sjis("ファイルへのアクセスが拒否されました");
    case ErrorKind::NotFound: return Sjis("指定されたパスが見つかりません");
    case ErrorKind::NotAFolder: return Sjis("パスの途中にフォルダでないものがあります");
    case ErrorKind::IsAFolder: return Sjis("フォルダです");
    case ErrorKind::NotAFile: return Sjis("通常のファイルではありません");
    case ErrorKind::DiskFull: return Sjis("ディスクに空き領域がありません");
    case ErrorKind::NameTooLong: return Sjis("ファイル名が長すぎます");
    case ErrorKind::TooManyOpenFiles: return Sjis("開いているファイルが多すぎます");
    case ErrorKind::FileTooLarge: return Sjis("ファイルが大きすぎます（ファイルサイズの上限を超えます）");
    case ErrorKind::OutOfMemory: return Sjis("メモリが足りません");
    case ErrorKind::ReservedName:
      return Sjis(
          "Windows が装置に使う名前です (CON, PRN, AUX, NUL, COM1～COM9, LPT1～LPT9 は拡張子を付けても使えません)");
    case ErrorKind::InvalidName:
      return Sjis(
          "Windows のファイル名に使えない名前です (末尾の点や空白、: * ? \" < > | や制御文字は使えません)");
    case ErrorKind::InUse: return Sjis("別のプログラムがファイルを開いているため使えません");
    case ErrorKind::AlreadyExists: return Sjis("既に存在します");
    case ErrorKind::Other: break;
  }
  return Sjis("I/O エラー (") + std::to_string(error.code) + ")";
}

std::string IoErrorMessage(std::string_view cp932Path, const platform::SystemError& error) {
  return std::string(cp932Path) + ": " + IoReason(error);
}

std::string NativePath(const std::string& cp932Path) {
  if (auto utf8 = TryCp932ToUtf8(cp932Path)) return *utf8;
  return cp932Path;
}

namespace {

// The length of the UTF-8 character that starts at the byte.
size_t CharacterLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// The first character of the name that comes back from code page 932 as
// another one, with what it comes back as (both UTF-8); empty when none does.
std::pair<std::string, std::string> FirstChangedCharacter(std::string_view utf8Name) {
  for (size_t at = 0; at < utf8Name.size();) {
    const size_t length =
        std::min(CharacterLength(static_cast<unsigned char>(utf8Name[at])), utf8Name.size() - at);
    const std::string_view character = utf8Name.substr(at, length);
    at += length;
    const std::optional<std::string> cp932 = TryUtf8ToCp932(character);
    const std::string back = cp932 ? Cp932ToUtf8Lossy(*cp932) : std::string();
    if (back != character) return {std::string(character), back};
  }
  return {};
}

// "U+301C": the code point of a character of UTF-8 text.
std::string CodePoint(const std::string& utf8Character) {
  const unsigned char lead = static_cast<unsigned char>(utf8Character[0]);
  const size_t length = CharacterLength(lead);
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < utf8Character.size(); ++i) code = code << 6 | (utf8Character[i] & 0x3F);
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  return number;
}

}  // namespace

std::string Cp932FileName(std::string_view utf8Name) {
  const std::optional<std::string> cp932 = TryUtf8ToCp932(utf8Name);
  if (!cp932) {
    throw RunError(Utf8ToCp932Lossy(utf8Name) +
                   Sjis(": このファイル名には Shift-JIS (コードページ 932) で表せない文字があります"));
  }
  // The workspace names the files in code page 932 and MapInfo opens them by
  // that name: a name that comes back as another would have it open other files.
  if (Cp932ToUtf8Lossy(*cp932) != utf8Name) {
    const auto [given, back] = FirstChangedCharacter(utf8Name);
    std::string message =
        *cp932 + Sjis(": このファイル名は Shift-JIS (コードページ 932) にすると別の名前になります");
    if (!given.empty()) {
      // The character given has no code page 932 form of its own: named by its code point alone.
      message += Sjis("（") + CodePoint(given) + Sjis(" が ") +
                 (back.empty() ? Sjis("なくなります")
                               : Utf8ToCp932Lossy(back) + " (" + CodePoint(back) + Sjis(") になります")) +
                 Sjis("）");
    }
    throw RunError(message + Sjis("。ワークスペースが別のファイルを指すので変換しません"));
  }
  return *cp932;
}

RunError OutOfMemoryReading(const std::string& cp932Path) {
  return RunError(cp932Path + ": " + Sjis("メモリが足りません"));
}

}  // namespace velmaran

#include "toolkit/io_error.h"

#include <cerrno>

#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran {

std::string IoReason(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
      return Sjis("ファイルへのアクセスが拒否されました");
    case ENOENT:
      return Sjis("指定されたパスが見つかりません");
    case ENOTDIR:
      return Sjis("パスの途中にフォルダでないものがあります");
    case EISDIR:
      return Sjis("フォルダです");
    case ENOSPC:
    case EDQUOT:
      return Sjis("ディスクに空き領域がありません");
    case ENAMETOOLONG:
      return Sjis("ファイル名が長すぎます");
    default:
      return Sjis("I/O エラー (") + std::to_string(errorNumber) + ")";
  }
}

std::string IoErrorMessage(std::string_view cp932Path, int errorNumber) {
  return std::string(cp932Path) + ": " + IoReason(errorNumber);
}

std::string NativePath(const std::string& cp932Path) {
  if (auto utf8 = TryCp932ToUtf8(cp932Path)) return *utf8;
  return cp932Path;
}

std::string Cp932FileName(std::string_view utf8Name) {
  if (auto cp932 = TryUtf8ToCp932(utf8Name)) return *cp932;
  throw RunError(Utf8ToCp932Lossy(utf8Name) +
                 Sjis(": このファイル名には Shift-JIS (コードページ 932) で表せない文字があります"));
}

}  // namespace velmaran

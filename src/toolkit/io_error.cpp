#include "toolkit/io_error.h"

#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {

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

RunError OutOfMemoryReading(const std::string& cp932Path) {
  return RunError(cp932Path + ": " + Sjis("メモリが足りません"));
}

}  // namespace velmaran::toolkit

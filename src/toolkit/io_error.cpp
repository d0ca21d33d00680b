/*
 * Maps a platform error kind to a fixed Japanese reason and puts the file name before it, giving
 * the text a RunError carries.
 */
#include "toolkit/io_error.h"

#include "toolkit/run_error.h"

namespace velmaran::toolkit {

UserText IoReason(const platform::SystemError& error) {
  using platform::ErrorKind;
  // Each known kind returns its own text at once; only Other leaves the switch and falls to the
  // generic message below.
  switch (error.kind) {
    case ErrorKind::AccessDenied: return UserText::FromUtf8("ファイルへのアクセスが拒否されました");
    case ErrorKind::NotFound: return UserText::FromUtf8("指定されたパスが見つかりません");
    case ErrorKind::NotAFolder: return UserText::FromUtf8("パスの途中にフォルダでないものがあります");
    case ErrorKind::IsAFolder: return UserText::FromUtf8("フォルダです");
    case ErrorKind::NotAFile: return UserText::FromUtf8("通常のファイルではありません");
    case ErrorKind::DiskFull: return UserText::FromUtf8("ディスクに空き領域がありません");
    case ErrorKind::NameTooLong: return UserText::FromUtf8("ファイル名が長すぎます");
    case ErrorKind::TooManyOpenFiles: return UserText::FromUtf8("開いているファイルが多すぎます");
    case ErrorKind::FileTooLarge:
      return UserText::FromUtf8("ファイルが大きすぎます（ファイルサイズの上限を超えます）");
    case ErrorKind::OutOfMemory: return UserText::FromUtf8("メモリが足りません");
    case ErrorKind::ReservedName:
      return UserText::FromUtf8(
          "Windows が装置に使う名前です (CON, PRN, AUX, NUL, COM1～COM9, LPT1～LPT9 は拡張子を付けても使えません)");
    case ErrorKind::InvalidName:
      return UserText::FromUtf8(
          "Windows のファイル名に使えない名前です (末尾の点や空白、: * ? \" < > | や制御文字は使えません)");
    case ErrorKind::InUse: return UserText::FromUtf8("別のプログラムがファイルを開いているため使えません");
    case ErrorKind::AlreadyExists: return UserText::FromUtf8("既に存在します");
    case ErrorKind::Other: break;
  }
  // An Other error with code 123 gives "I/O エラー (123)", so the raw code still reaches the user.
  return UserText::FromUtf8("I/O エラー (") + UserText::FromNumber(error.code) + UserText::FromUtf8(")");
}

UserText IoErrorMessage(std::string_view name, const platform::SystemError& error) {
  // A NotFound error on "a.mif" gives "a.mif: 指定されたパスが見つかりません".
  return UserText::FromName(name) + UserText::FromUtf8(": ") + IoReason(error);
}

// Same form as IoErrorMessage with the OutOfMemory reason, but built without a SystemError.
RunError OutOfMemoryReading(std::string_view name) {
  return RunError(UserText::FromName(name) + UserText::FromUtf8(": メモリが足りません"));
}

}  // namespace velmaran::toolkit

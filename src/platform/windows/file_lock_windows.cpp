#include "platform/file_lock.h"
#include "platform/windows/system_error_windows.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {
namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

FileLock::~FileLock() { Release(); }

FileLock::Outcome FileLock::Take(const std::string& utf8Path, std::string_view note, std::string& heldBy,
                                 SystemError& error) {
  Release();
  heldBy.clear();  // a file opened without sharing cannot be read by another process
  std::wstring name;
  if (!SystemName(utf8Path, name, error)) return Outcome::Failed;
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    error = {ErrorKind::NotAFile, 0};
    return Outcome::Failed;
  }
  // Opened without sharing: a second process cannot open it while this one
  // holds it. The system removes it when the handle closes, also when the
  // process is killed. A reparse point (a symbolic link) is refused, also
  // one that appears between the two calls.
  const HANDLE file = ::CreateFileW(
      name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD number = ::GetLastError();
    if (number == ERROR_SHARING_VIOLATION) return Outcome::HeldByOther;
    error = ErrorFromWin32(number);
    return Outcome::Failed;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    ::CloseHandle(file);
    error = {ErrorKind::NotAFile, 0};
    return Outcome::Failed;
  }
  DWORD wrote = 0;
  if (!::SetEndOfFile(file) ||
      !::WriteFile(file, note.data(), static_cast<DWORD>(note.size()), &wrote, nullptr) ||
      wrote != note.size()) {
    error = LastError();
    ::CloseHandle(file);
    return Outcome::Failed;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  path_ = utf8Path;
  // Not noted for a forced end (platform/interrupt.h): the system removes
  // the file as the process ends and closes its handle.
  return Outcome::Taken;
}

void FileLock::Release() {
  if (handle_ == kNoHandle) return;
  ::CloseHandle(Handle(handle_));  // FILE_FLAG_DELETE_ON_CLOSE removes the file
  handle_ = kNoHandle;
  path_.clear();
}

}  // namespace velmaran::platform

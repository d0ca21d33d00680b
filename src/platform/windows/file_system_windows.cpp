/*
 * Carries out file system queries and changes on Windows for UTF-8 paths; most functions first
 * turn the path into a wide system name with SystemName and work on that. ReplaceFileContents
 * writes a temporary file beside the target through File, syncs it and renames it over the target.
 * MakeFolders, IsWritableFolder and KindOfPath create or inspect folders and names. FolderOfPath
 * and JoinPath work on the UTF-8 text alone, and SameFile compares the volume and index of the two
 * opened files.
 */
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/windows/system_error_windows.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Where the folders of a long name begin: after "\\?\C:\" or "\\?\UNC\server\share\".
size_t RootLength(const std::wstring& name) {
  // Expects a name beginning with "\\?\". For example, "\\?\C:\a\b" gives 7, the index of "a", and
  // "\\?\UNC\srv\share\x" skips the two parts after "UNC\" and gives 18, the index of "x".
  size_t at = 4;  // "\\?\"
  if (name.compare(at, 4, L"UNC\\") == 0) {
    at += 4;
    for (int part = 0; part < 2 && at < name.size(); ++part) {
      while (at < name.size() && !IsSeparator(name[at])) ++at;
      if (at < name.size()) ++at;
    }
    return at;
  }
  while (at < name.size() && !IsSeparator(name[at])) ++at;
  return at < name.size() ? at + 1 : at;
}

bool IsFolder(const std::wstring& name) {
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The file a symbolic link leads to, or the name itself when it is none.
std::wstring FileBehindLinks(const std::wstring& name) {
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return name;
  // Opened with no access and without FILE_FLAG_OPEN_REPARSE_POINT, so the system follows the link
  // to the file it leads to.
  const HANDLE file = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return name;
  std::vector<wchar_t> target(name.size() + MAX_PATH);
  DWORD length = ::GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  // When the buffer is short, GetFinalPathNameByHandleW returns the needed size, terminator
  // included. One retry with that size follows, and any failure leaves the name as it was.
  if (length >= target.size()) {
    target.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  }
  ::CloseHandle(file);
  if (length == 0 || length >= target.size()) return name;
  return std::wstring(target.data(), length);
}

}  // namespace

PathKind KindOfPath(const std::string& utf8Path) {
  std::wstring name;
  SystemError error;
  if (!SystemName(utf8Path, name, error)) {
    // A reserved device name exists as a device, so it counts as Other; any other name SystemName
    // refuses counts as Missing.
    return error.kind == ErrorKind::ReservedName ? PathKind::Other : PathKind::Missing;
  }
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::Other;
  return PathKind::File;
}

bool IsWritableFolder(const std::string& utf8Folder) {
  // Windows has no call that answers this for a folder: a file is made and
  // removed again (it goes when its handle closes).
  std::wstring folder;
  SystemError error;
  if (!SystemName(utf8Folder.empty() ? "." : utf8Folder, folder, error) || !IsFolder(folder)) return false;
  if (!IsSeparator(folder.back())) folder.push_back(L'\\');
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring probe = folder + L"velmaran-probe-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                               std::to_wstring(attempt) + L".tmp";
    // CREATE_NEW never opens an existing file. A probe name already taken fails with
    // ERROR_FILE_EXISTS and the next number is tried, up to 100.
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return true;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool MakeFolders(const std::string& utf8Folder, SystemError& error) {
  std::wstring name;
  if (!SystemName(utf8Folder, name, error)) return false;
  while (!name.empty() && IsSeparator(name.back())) name.pop_back();
  // Each folder from the top down; those that exist already are passed by.
  for (size_t end = RootLength(name) + 1; end <= name.size(); ++end) {
    if (end < name.size() && !IsSeparator(name[end])) continue;
    const std::wstring folder = name.substr(0, end);
    if (::CreateDirectoryW(folder.c_str(), nullptr)) continue;
    // CreateDirectoryW also fails for an existing folder, so a failure counts only when the name
    // is not a folder; ERROR_ALREADY_EXISTS then means a file holds that name.
    const DWORD failure = ::GetLastError();
    if (IsFolder(folder)) continue;
    error = failure == ERROR_ALREADY_EXISTS ? SystemError{ErrorKind::NotAFolder, static_cast<int>(failure)}
                                            : ErrorFromWin32(failure);
    return false;
  }
  return true;
}

bool ReplaceFileContents(const std::string& utf8Path, std::string_view bytes, SystemError& error) {
  std::wstring target;
  if (!SystemName(utf8Path, target, error)) return false;
  // A link keeps pointing at the file it names: the file behind it is replaced.
  target = FileBehindLinks(target);

  File file;
  std::wstring temporary;
  for (int attempt = 0; !file.IsOpen(); ++attempt) {
    // The temporary file sits next to the target, so the final rename stays within one folder. The
    // process id and attempt number keep the names apart, and the call fails after 100 taken
    // names.
    temporary = target + L".tmp" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    if (file.CreateNew(WideToUtf8(temporary), error)) break;
    if ((error.code != ERROR_FILE_EXISTS && error.code != ERROR_ALREADY_EXISTS) || attempt == 99)
      return false;
  }
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    const int64_t wrote = file.Write(bytes.data() + done, bytes.size() - done, error);
    // File::Write may write less than asked, so the loop goes on from done; zero bytes would loop
    // forever and is taken as a full disk.
    if (wrote <= 0) {
      if (wrote == 0) error = {ErrorKind::DiskFull, ERROR_DISK_FULL};
      ok = false;
    } else {
      done += static_cast<size_t>(wrote);
    }
  }
  ok = ok && file.Sync(error);
  // Close runs even after a failed write or sync, so the handle is released before the temporary
  // file is removed.
  ok = file.Close(error) && ok;
  if (ok &&
      !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = LastError();
    ok = false;
  }
  // On any failure the temporary file is removed, so none is left behind.
  if (!ok) ::DeleteFileW(temporary.c_str());
  return ok;
}

bool RemoveFile(const std::string& utf8Path) {
  std::wstring name;
  SystemError error;
  return SystemName(utf8Path, name, error) && ::DeleteFileW(name.c_str());
}

// Only the conversion to a system name is checked; nothing on disk is looked at.
bool CheckFileName(const std::string& utf8Path, SystemError& error) {
  std::wstring name;
  return SystemName(utf8Path, name, error);
}

}  // namespace velmaran::platform

namespace velmaran::platform {

std::string FolderOfPath(const std::string& utf8Path) {
  // UTF-8 holds no byte of "\" or "/" inside a character: a plain search is safe.
  const size_t drive = utf8Path.size() >= 2 && utf8Path[1] == ':' ? 2 : 0;
  const size_t slash = utf8Path.find_last_of("\\/");
  // For example, "C:\a\b.txt" gives "C:\a", "C:\b" gives "C:\", "C:b" gives "C:" and "b.txt" gives
  // an empty string.
  if (slash == std::string::npos || slash < drive) return utf8Path.substr(0, drive);
  // The root of a drive or of the path keeps its separator ("C:\", "\").
  return slash == drive ? utf8Path.substr(0, slash + 1) : utf8Path.substr(0, slash);
}

std::string JoinPath(const std::string& utf8Folder, const std::string& utf8Name) {
  if (utf8Folder.empty()) return utf8Name;
  const char last = utf8Folder.back();
  // After a bare drive such as "C:" no separator is added, so "C:" and "x" give the drive-relative
  // "C:x".
  if (IsSeparator(last) || (utf8Folder.size() == 2 && last == ':')) return utf8Folder + utf8Name;
  return utf8Folder + "\\" + utf8Name;
}

namespace {

// The volume and index of the file a name leads to; false when it does not open.
bool FileIdentity(const std::string& utf8Path, BY_HANDLE_FILE_INFORMATION& identity) {
  std::wstring name;
  SystemError error;
  if (!SystemName(utf8Path, name, error)) return false;
  // Access 0 is enough to read the identity, and FILE_FLAG_BACKUP_SEMANTICS lets folders open as
  // well as files.
  const HANDLE file = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const BOOL got = ::GetFileInformationByHandle(file, &identity);
  ::CloseHandle(file);
  return got != FALSE;
}

}  // namespace

bool SameFile(const std::string& utf8First, const std::string& utf8Second) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  // Both names must open. Two names for one file, such as two spellings of one path, match by
  // volume serial and file index.
  return FileIdentity(utf8First, first) && FileIdentity(utf8Second, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace velmaran::platform

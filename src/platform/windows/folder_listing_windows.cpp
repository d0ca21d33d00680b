/*
 * Lists one folder's entry names in UTF-8. The folder's UTF-8 path becomes a long Windows name
 * with a backslash and "*" appended, and the system's search is walked to its end. Any stop other
 * than "no more files" empties the list and reports the error.
 */
#include "platform/folder_listing.h"
#include "platform/windows/system_error_windows.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {

bool ListFolder(const std::string& utf8Folder, std::vector<std::string>& names, SystemError& error) {
  names.clear();
  std::wstring pattern;
  if (!SystemName(utf8Folder.empty() ? "." : utf8Folder, pattern, error)) return false;
  if (pattern.back() != L'\\') pattern.push_back(L'\\');
  pattern.push_back(L'*');

  WIN32_FIND_DATAW entry;
  HANDLE search =
      ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    error = LastError();
    return false;
  }
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    names.push_back(WideToUtf8(name));
  } while (::FindNextFileW(search, &entry));
  // Taken before FindClose so that the result checked is the one FindNextFileW left.
  const DWORD failure = ::GetLastError();
  ::FindClose(search);
  if (failure != ERROR_NO_MORE_FILES) {
    error = ErrorFromWin32(failure);
    names.clear();
    return false;
  }
  return true;
}

}  // namespace velmaran::platform

#include "platform/windows/wide_names.h"

#include <climits>
#include <vector>

#include "platform/windows/system_error_windows.h"
#include "platform/windows/windows_api.h"
#include "platform/windows_names.h"

namespace velmaran::platform {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool Utf8ToWide(std::string_view utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  // The conversion calls take an int length, so a longer input is refused instead of being cut.
  if (utf8.size() > INT_MAX) return false;
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<size_t>(length));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) ==
         length;
}

std::string WideToUtf8(std::wstring_view wide) {
  std::string utf8;
  // Each UTF-16 unit yields at most three UTF-8 bytes, so capping the input at INT_MAX / 3 keeps
  // the output length within an int.
  if (wide.empty() || wide.size() > INT_MAX / 3) return utf8;
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return utf8;
  utf8.resize(static_cast<size_t>(length));
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

bool SystemName(const std::string& utf8Path, std::wstring& name, SystemError& error) {
  if (utf8Path.empty()) {
    error = {ErrorKind::NotFound, ERROR_PATH_NOT_FOUND};
    return false;
  }
  if (!CheckWindowsPath(utf8Path, error)) return false;
  std::wstring given;
  if (!Utf8ToWide(utf8Path, given)) {
    error = {ErrorKind::InvalidName, ERROR_NO_UNICODE_TRANSLATION};
    return false;
  }
  // "\\?\" names are taken as they are; "\\.\" ones are devices.
  if (given.size() >= 4 && IsSeparator(given[0]) && IsSeparator(given[1]) && IsSeparator(given[3])) {
    if (given[2] == L'?') {
      name = given;
      return true;
    }
    if (given[2] == L'.') {
      error = {ErrorKind::ReservedName, 0};
      return false;
    }
  }
  std::vector<wchar_t> full(given.size() + MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) {
      error = LastError();
      return false;
    }
    // A result smaller than the buffer is the path's length without its terminator. Otherwise it
    // is the size needed with the terminator, so the buffer grows to that and the call repeats.
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length + 1);
  }
  const std::wstring_view path(full.data(), full.size());
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    name = L"\\\\?\\UNC\\";
    name.append(path.substr(2));
  } else {
    name = L"\\\\?\\";
    name.append(path);
  }
  return true;
}

}  // namespace velmaran::platform

#include <algorithm>
#include <utility>

#include "platform/file.h"
#include "platform/windows/system_error_windows.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {
namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// One call moves at most this much: ReadFile and WriteFile take a 32-bit size.
constexpr size_t kLargestTransfer = size_t{1} << 30;

// Windows reports two faults of a name vaguely; they are said as what they
// are: a folder refused for reading or writing shows as access denied, and a
// path through a file as a path not found.
SystemError OpenError(const std::wstring& name) {
  SystemError error = LastError();
  if (error.kind == ErrorKind::AccessDenied) {
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      error.kind = ErrorKind::IsAFolder;
    }
  } else if (error.kind == ErrorKind::NotFound) {
    // The nearest part of the path that exists decides.
    for (size_t end = name.find_last_of(L"\\/"); end != std::wstring::npos && end > 4;
         end = name.find_last_of(L"\\/", end - 1)) {
      const DWORD attributes = ::GetFileAttributesW(name.substr(0, end).c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) continue;
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) error.kind = ErrorKind::NotAFolder;
      break;
    }
  }
  return error;
}

// Opens the file for writing: other programs may read it meanwhile, and the
// handle is not inherited (no SECURITY_ATTRIBUTES asks for inheritance). It
// may be removed while open: a forced end removes an unfinished output as it
// is being written (platform/interrupt.h).
bool OpenForWriting(const std::string& utf8Path, DWORD disposition, intptr_t& handle, SystemError& error) {
  std::wstring name;
  if (!SystemName(utf8Path, name, error)) return false;
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = OpenError(name);
    return false;
  }
  handle = reinterpret_cast<intptr_t>(file);
  return true;
}

}  // namespace

File::~File() { CloseQuietly(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), sizeAtOpen_(other.sizeAtOpen_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    CloseQuietly();
    handle_ = std::exchange(other.handle_, kNoHandle);
    sizeAtOpen_ = other.sizeAtOpen_;
  }
  return *this;
}

void File::CloseQuietly() {
  if (handle_ != kNoHandle) ::CloseHandle(Handle(handle_));
  handle_ = kNoHandle;
}

bool File::OpenForReading(const std::string& utf8Path, SystemError& error) {
  CloseQuietly();
  std::wstring name;
  if (!SystemName(utf8Path, name, error)) return false;
  // Others may read and write it meanwhile (an editor that has it open).
  const HANDLE file =
      ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = OpenError(name);
    return false;
  }
  LARGE_INTEGER size{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
    error = {ErrorKind::NotAFile, 0};
    ::CloseHandle(file);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  sizeAtOpen_ = static_cast<uint64_t>(size.QuadPart);
  return true;
}

bool File::CreateForWriting(const std::string& utf8Path, SystemError& error) {
  CloseQuietly();
  sizeAtOpen_ = 0;
  return OpenForWriting(utf8Path, CREATE_ALWAYS, handle_, error);
}

bool File::CreateNew(const std::string& utf8Path, SystemError& error) {
  CloseQuietly();
  sizeAtOpen_ = 0;
  return OpenForWriting(utf8Path, CREATE_NEW, handle_, error);
}

int64_t File::Read(char* buffer, size_t size, SystemError& error) {
  DWORD got = 0;
  if (!::ReadFile(Handle(handle_), buffer, static_cast<DWORD>(std::min(size, kLargestTransfer)), &got,
                  nullptr)) {
    error = LastError();
    return -1;
  }
  return got;
}

int64_t File::Write(const char* data, size_t size, SystemError& error) {
  DWORD wrote = 0;
  if (!::WriteFile(Handle(handle_), data, static_cast<DWORD>(std::min(size, kLargestTransfer)), &wrote,
                   nullptr)) {
    error = LastError();
    return -1;
  }
  return wrote;
}

bool File::Sync(SystemError& error) {
  if (::FlushFileBuffers(Handle(handle_))) return true;
  error = LastError();
  return false;
}

bool File::Close(SystemError& error) {
  if (handle_ == kNoHandle) return true;
  if (::CloseHandle(Handle(std::exchange(handle_, kNoHandle)))) return true;
  error = LastError();
  return false;
}

}  // namespace velmaran::platform

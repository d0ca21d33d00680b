/*
 * Writes UTF-8 text to standard output or standard error and answers questions about the console.
 * On a console the text is turned into UTF-16 and written with WriteConsoleW; a pipe or file gets
 * the bytes unchanged through WriteFile. ConsoleClosesWithProgram tells whether this process alone
 * uses the console, and WaitForKey blocks until a key is pressed on it.
 */
#include "platform/console.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {
namespace {

// WriteConsoleW and WriteFile take a 32-bit size; pieces of this many units at most.
constexpr size_t kPiece = size_t{1} << 20;

// Bytes that are not UTF-8 show as U+FFFD.
std::wstring Utf8ToWideLossy(std::string_view utf8) {
  std::wstring wide;
  // Limited to 2^30 bytes so the size fits the int the conversion takes; longer text gives an
  // empty string.
  if (utf8.empty() || utf8.size() > kPiece * 1024) return wide;
  const int size = static_cast<int>(utf8.size());
  // The first call, with no buffer, returns the number of UTF-16 units needed.
  wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)));
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

}  // namespace

bool WriteStandardStream(StandardStream stream, std::string_view utf8) {
  const HANDLE handle =
      ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) {
    std::wstring wide;
    // Bytes that are not valid UTF-8 fall back to the lossy conversion instead of failing the
    // write.
    if (!Utf8ToWide(utf8, wide)) wide = Utf8ToWideLossy(utf8);
    for (std::wstring_view rest = wide; !rest.empty();) {
      DWORD wrote = 0;
      const DWORD size = static_cast<DWORD>(rest.size() < kPiece ? rest.size() : kPiece);
      // A write that reports zero units ends with false, since looping on it would never finish.
      if (!::WriteConsoleW(handle, rest.data(), size, &wrote, nullptr) || wrote == 0) return false;
      rest.remove_prefix(wrote);
    }
    return true;
  }
  while (!utf8.empty()) {
    DWORD wrote = 0;
    const DWORD size = static_cast<DWORD>(utf8.size() < kPiece ? utf8.size() : kPiece);
    if (!::WriteFile(handle, utf8.data(), size, &wrote, nullptr) || wrote == 0) return false;
    utf8.remove_prefix(wrote);
  }
  return true;
}

bool IsConsole(StandardStream stream) {
  const HANDLE handle =
      ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

bool ConsoleClosesWithProgram() {
  // The console's processes: this program alone when the console was made for it.
  DWORD processes[2] = {};
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return ::GetConsoleProcessList(processes, 2) == 1 && input != nullptr && input != INVALID_HANDLE_VALUE &&
         ::GetConsoleMode(input, &mode);
}

void WaitForKey() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  ::FlushConsoleInputBuffer(input);
  // Input already waiting was discarded, so only a key pressed from now on ends the wait; key
  // releases and other events are skipped.
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace velmaran::platform

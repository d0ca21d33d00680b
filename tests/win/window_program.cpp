/*
 * Starts a program as a child process and drives it through window messages: it finds the
 * process's visible top-level windows by class, sets and reads control text, posts clicks, and
 * reads and dismisses message boxes. WindowProgram owns the process handles and caches the main
 * window once it has been found. Control, SetText, Text and LogLines all look up controls by id
 * under that main window, so they first wait for it to appear. The destructor ends the process if
 * it still runs and then closes both handles. The free helpers turn a built path into a Windows
 * path, copy the sample files and read every file below a folder.
 */
#include "window_program.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "win/control_ids.h"
#include "win/wide_text.h"

namespace velmaran::testing {
namespace {

namespace fs = std::filesystem;
using win::Utf8;
using win::Wide;

PROCESS_INFORMATION Start(const fs::path& program, const fs::path& workingFolder,
                          const std::wstring& arguments) {
  // The program path is quoted and placed first so the child sees it as its own first argument;
  // the arguments are appended unchanged, so callers must quote them. The line is passed as a
  // writable buffer because CreateProcessW may write into it.
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.c_str(), &startup, &process)) {
    throw std::runtime_error("cannot start " + Utf8(program.wstring()));
  }
  return process;
}

// Polls until the function gives a value or the time is up.
template <typename Function>
auto Poll(std::chrono::milliseconds timeout, Function find) -> decltype(find()) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // find is tried before the deadline is checked, so even a zero timeout gets one attempt. A 100
    // ms timeout gives about three attempts, 50 ms apart. The default value, a null HWND, is
    // returned on timeout.
    if (auto found = find()) return found;
    if (std::chrono::steady_clock::now() > deadline) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

fs::path BuiltProgram(const char* builtPath) {
  std::string path = builtPath;
  // wine shows the Unix file system as drive Z:.
  if (!path.empty() && path.front() == '/') path = "Z:" + path;
  return fs::path(Wide(path)).make_preferred();
}

void CopySample(const fs::path& folder, const fs::path& base) {
  for (const wchar_t* extension :
       {L".hed", L".tcp", L".pnt", L".atr", L".pol", L".cos", L".und", L".lin", L".map"}) {
    fs::path target = folder / base;
    target += extension;
    // All nine extensions must exist in the sample, because copy_file throws if a source is
    // missing.
    fs::copy_file(BuiltProgram(VELMARAN_SOURCE_DIR "/examples/sample") / (std::wstring(L"MIHON") + extension),
                  target, fs::copy_options::overwrite_existing);
  }
}

std::map<std::wstring, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::wstring, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Keys are relative to the folder, so the maps of two folders can be compared; binary reading
    // keeps the bytes unchanged.
    files[fs::relative(entry.path(), folder).wstring()] = bytes.str();
  }
  return files;
}

WindowProgram::WindowProgram(const fs::path& program, const fs::path& workingFolder,
                             const std::wstring& arguments)
    : process_(Start(program, workingFolder, arguments)) {}

WindowProgram::~WindowProgram() {
  // A zero timeout only tests whether the process has ended. A running process is killed with
  // status 99, then awaited for up to ten seconds.
  if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.hProcess, 99);
    ::WaitForSingleObject(process_.hProcess, 10000);
  }
  ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
}

HWND WindowProgram::FindWindowOfClass(const wchar_t* className) const {
  struct Search {
    DWORD processId;
    const wchar_t* className;
    HWND found;
  } search{process_.dwProcessId, className, nullptr};
  ::EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        // Returning FALSE stops EnumWindows at the first visible window that matches both the
        // process and the class.
        if (owner == search.processId && std::wstring_view(name) == search.className &&
            ::IsWindowVisible(window)) {
          search.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WindowProgram::MainWindow(std::chrono::milliseconds timeout) {
  // Only a found window is cached; after a null result, the next call polls again.
  if (main_ == nullptr) main_ = Poll(timeout, [&] { return FindWindowOfClass(win::kWindowClassName); });
  return main_;
}

HWND WindowProgram::Control(window::FormControl control) {
  return ::GetDlgItem(MainWindow(), win::ControlId(control));
}

HWND WindowProgram::WaitForWindow(const wchar_t* className, std::chrono::milliseconds timeout) {
  return Poll(timeout, [&] { return FindWindowOfClass(className); });
}

void WindowProgram::SetText(HWND control, const std::string& utf8) {
  const std::wstring text = Wide(utf8);
  ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string WindowProgram::Text(HWND window) {
  // Sent, not read from the window's caption: the control answers for its contents.
  const auto length = static_cast<size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  // The extra element holds the terminator, and WM_GETTEXT's count excludes it, so the resize
  // drops it.
  std::wstring text(length + 1, L'\0');
  const auto copied = static_cast<size_t>(
      ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  text.resize(copied);
  return Utf8(text);
}

std::vector<std::string> WindowProgram::LogLines() {
  const std::string text = Text(window::FormControl::Log);
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\nb" gives {"a","b"}, and "a\r\n" gives {"a",""}; an empty log gives one empty line.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The click is posted, not sent, so the caller is not blocked while the program handles it, for
// example while it shows a modal box.
void WindowProgram::Click(HWND button) { ::PostMessageW(button, BM_CLICK, 0, 0); }

std::optional<MessageBoxSeen> WindowProgram::WaitForMessageBox(std::chrono::milliseconds timeout) {
  // "#32770" is the dialog window class, so any dialog of the process matches, not only message
  // boxes.
  HWND box = Poll(timeout, [&] { return FindWindowOfClass(L"#32770"); });
  if (box == nullptr) return std::nullopt;
  // The text of a message box is the static control 0xFFFF.
  return MessageBoxSeen{box, Text(box), Text(::GetDlgItem(box, 0xFFFF))};
}

void WindowProgram::Dismiss(const MessageBoxSeen& box) {
  ::PostMessageW(::GetDlgItem(box.box, IDOK), BM_CLICK, 0, 0);
}

std::optional<DWORD> WindowProgram::WaitForExit(std::chrono::milliseconds timeout) {
  // A timeout and a failed wait both give nullopt.
  if (::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD status = 0;
  ::GetExitCodeProcess(process_.hProcess, &status);
  return status;
}

}  // namespace velmaran::testing

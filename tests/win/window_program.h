#pragma once
// Drives velmaran.exe from another program, as a person would: starts it,
// finds its window, types into its controls, presses its buttons, reads its
// log and its message boxes, and waits for it to end.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win/windows_api.h"
#include "window/form_layout.h"

namespace velmaran::testing {

// A program built beside this test ("velmaran.exe"), found from the build's
// name for it, which under wine is a Unix path.
std::filesystem::path BuiltProgram(const char* builtPath);

// Copies the sample district (examples/sample/MIHON.*) into the folder as <base>.*.
void CopySample(const std::filesystem::path& folder, const std::filesystem::path& base);

// Every regular file below the folder (its name relative to it) and its bytes.
std::map<std::wstring, std::string> FilesBelow(const std::filesystem::path& folder);

struct MessageBoxSeen {
  HWND box = nullptr;
  std::string title;  // UTF-8
  std::string text;   // UTF-8
};

class WindowProgram {
 public:
  // Starts the program in the folder with the arguments (already quoted).
  WindowProgram(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                const std::wstring& arguments);
  // Ends the program if it still runs.
  ~WindowProgram();
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  // The program's main window, once it is there; null after the timeout.
  HWND MainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  HWND Control(window::FormControl control);
  // Another window of the program (a form it opens), once it is shown; null
  // after the timeout.
  HWND WaitForWindow(const wchar_t* className, std::chrono::milliseconds timeout = std::chrono::seconds(30));

  void SetText(window::FormControl control, const std::string& utf8) { SetText(Control(control), utf8); }
  void SetText(HWND control, const std::string& utf8);
  std::string Text(HWND window);
  std::string Text(window::FormControl control) { return Text(Control(control)); }
  std::vector<std::string> LogLines();
  // Presses a button as a click would (nothing happens when it is disabled).
  void Click(window::FormControl control) { Click(Control(control)); }
  void Click(HWND button);

  // A message box of the program, once one is shown.
  std::optional<MessageBoxSeen> WaitForMessageBox(
      std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Presses the box's OK button.
  void Dismiss(const MessageBoxSeen& box);

  // The exit status, or nullopt while it still runs after the timeout.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(60));

 private:
  HWND FindWindowOfClass(const wchar_t* className) const;

  PROCESS_INFORMATION process_{};
  HWND main_ = nullptr;
};

}  // namespace velmaran::testing

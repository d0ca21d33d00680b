#pragma once
// The window's logic, whatever toolkit draws it: the start options (-M and a
// settings file), the two names read from and stored in the settings file
// and checked before a run, the run on a worker thread with its progress
// lines posted to the window, and what follows success (the window closes)
// and failure (a message box, the message kept in the log, the controls back
// or, after an unattended run, left disabled). The front end creates its
// controls, then calls Create, and forwards its events to the other calls.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "run/progress.h"
#include "run/session.h"
#include "window/window_view.h"

namespace velmaran::window {

// How the window starts a run: RunConversion, or a stand-in in the tests.
// Both names are code page 932.
using RunFunction = std::function<void(Session& session, const std::string& headerName,
                                       const std::string& workspaceName, Progress& progress)>;

struct ControllerSetup {
  std::vector<std::string> arguments;  // the command line after the program's name, UTF-8
  std::string settingsFile;            // the program's own settings file, UTF-8
  RunFunction run;                     // null: RunConversion
};

class WindowController {
 public:
  WindowController(WindowView& view, ControllerSetup setup);
  // Waits for a run that still works.
  ~WindowController();
  WindowController(const WindowController&) = delete;
  WindowController& operator=(const WindowController&) = delete;

  // The window has its controls: the names and the styles come from the
  // program's settings file, and the log starts with one empty line, then
  // the settings file's warnings (a file that is not Shift-JIS text).
  void Create();
  // The window became active: starts the unattended run the command line
  // asks for, the first time only (a run that failed is not started again).
  void Activated();
  // 参照 beside each name: a dialog's choice replaces the name.
  void BrowseHeaderFile();
  void BrowseWorkspaceFile();
  // 実行: checks the two names, stores them in the program's settings file
  // and starts the run; a name that is refused stops it before anything is stored.
  void Execute();
  // 中断: closes the window.
  void Quit();
  // The close box: nothing closes the window while a run works.
  bool MayClose() const { return !IsRunning(); }
  bool IsRunning() const { return worker_.joinable(); }
  // For the view's destructor, before its widgets go.
  void WaitForRun();

 private:
  enum class RunKind { Interactive, Unattended };
  struct RunNames {
    std::string header;     // code page 932
    std::string workspace;  // code page 932
  };
  class PostingProgress;

  // The two names of the boxes in code page 932, or nullopt with the
  // reason, in code page 932.
  std::optional<RunNames> NamesForRun(std::string& refusal) const;
  void SetInputsEnabled(bool enabled);
  void StartRun(RunNames names, RunKind kind);
  // On the window's thread, after the worker's last post. failure is empty
  // when the run completed, else its message in code page 932.
  void RunFinished(std::optional<std::string> failure);
  // A run that did not complete: the message in the log and in a message box.
  void ReportFailure(std::string_view cp932Message);
  void SetBusy(bool busy);

  WindowView& view_;
  std::vector<std::string> arguments_;
  std::string settingsFile_;
  RunFunction run_;
  Session session_;

  bool unattendedStarted_ = false;
  RunKind runKind_ = RunKind::Interactive;
  bool busy_ = false;
  std::thread worker_;
};

}  // namespace velmaran::window

#pragma once
// The window's logic, whatever toolkit draws it: the start options (-M and a
// settings file), the two names read from and stored in the settings file
// and checked before a run, the run on a worker thread with its progress
// lines posted to the window, 中断 (which asks the run to stop at its next
// safe point), and what follows. An interactive run that succeeds leaves the
// window open with a summary and the buttons of its result; one that fails
// shows its message in a box and gives the controls back. An unattended run
// never waits for anyone: it closes the window whatever its outcome, its
// message on standard error and in its log file, and the program's exit
// status says whether it succeeded. 比較 opens the comparison form and
// compares two deliveries on the same worker, with the same 中断 and close
// box, its outcome in the log. The front end creates its controls, then
// calls Create, forwards its events to the other calls, and ends the program
// with ExitStatus().
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/data_set_check.h"
#include "app/delivery_comparison.h"
#include "check/check_rules.h"
#include "run/progress.h"
#include "run/session.h"
#include "window/comparison_result.h"
#include "window/unattended_log.h"
#include "window/window_view.h"

namespace velmaran::window {

// How the window starts a run: RunConversion, or a stand-in in the tests.
// Both names are code page 932.
using RunFunction =
    std::function<app::CheckCounts(run::Session& session, const std::string& headerName,
                                   const std::string& workspaceName, run::Progress& progress)>;

// How the window compares two deliveries: CompareHeaderFiles, or a stand-in
// in the tests.
using CompareFunction = std::function<compare::Comparison(const app::DeliveryComparisonFiles& files)>;

// Says a line (UTF-8, without its line end) on the program's standard error,
// where it has one.
using ErrorLine = std::function<void(std::string_view line)>;

struct ControllerSetup {
  std::vector<std::string> arguments;  // the command line after the program's name, UTF-8
  std::string settingsFile;            // the program's own settings file, UTF-8
  RunFunction run;                     // null: RunConversion
  CompareFunction compare;             // null: CompareHeaderFiles
  ErrorLine sayError;                  // null: standard error
};

class WindowController {
 public:
  WindowController(WindowView& view, ControllerSetup setup);
  // Stops a run that still works and waits for it.
  ~WindowController();
  WindowController(const WindowController&) = delete;
  WindowController& operator=(const WindowController&) = delete;

  // The window has its controls: the names and the styles come from the
  // program's settings file; the log holds the settings file's warnings (a
  // file that is not Shift-JIS text), if any. A header file given as the
  // program's argument takes the place of the stored names.
  void Create();
  // The window became active: starts the unattended run the command line
  // asks for, the first time only.
  void Activated();
  // 参照 beside each name: a dialog's choice replaces the name.
  void BrowseHeaderFile();
  void BrowseWorkspaceFile();
  // A header file given to the program (its argument, a file dropped on the
  // window): its name, and the workspace of the same name beside it. Nothing
  // while a run works.
  void TakeHeaderFile(const std::string& utf8Name);
  bool CanTakeHeaderFile() const { return !IsRunning() && !unattendedStarted_; }
  // 実行: checks the two names, stores them in the program's settings file
  // and starts the run; a name that is refused stops it before anything is stored.
  void Execute();
  // 比較: the comparison form, filled as the user left it last (the corrected
  // delivery's box at first with the header file's name); once its 比較 is
  // pressed, checks the names and compares. Deliveries of different districts
  // stop it with a question whether to compare them all the same.
  void Compare();
  // 中断: while a run works, asks whether to stop it and, if so, stops it;
  // otherwise closes the window.
  void Quit();
  // The buttons of a run's result.
  void OpenOutputFolder();
  void OpenCheckReport();
  void CloseAfterResult() { view_.Close(); }
  // The close box: true when the window may close now. While a run works it
  // asks as 中断 does; the window then closes once the run has stopped.
  bool MayClose();
  bool IsRunning() const { return worker_.joinable(); }
  // 0, or 1 after an unattended run that did not succeed.
  int ExitStatus() const { return exitStatus_; }
  // For the view's destructor, before its widgets go: stops a run that
  // still works and waits for it.
  void WaitForRun();

 private:
  enum class RunKind { Interactive, Unattended };
  enum class Work { Conversion, Comparison };
  // What the worker found, handed to the window's thread.
  struct WorkEnd {
    std::optional<toolkit::UserText> failure;  // none when the work completed
    bool interrupted = false;
    bool differentDistricts = false;
    app::CheckCounts counts;  // of a conversion
    std::optional<ComparisonResult> comparison;
  };
  struct RunNames {
    std::string header;     // code page 932
    std::string workspace;  // code page 932
  };
  class PostingProgress;

  // The two names of the boxes in code page 932, or nullopt with the reason.
  std::optional<RunNames> NamesForRun(toolkit::UserText& refusal) const;
  // The comparison's names in code page 932, or nullopt with the reason.
  static std::optional<app::DeliveryComparisonFiles> FilesForComparison(const ComparisonChoice& choice,
                                                                        toolkit::UserText& refusal);
  void SetInputsEnabled(bool enabled);
  // Empties the log for a new run; the settings file's warnings come first.
  void StartLog();
  void ReplaceFirstLogLine(const std::string& line);
  void AddLogLine(const std::string& line);
  // A warning of the run, without its mark.
  void AddWarning(const toolkit::UserText& warning);
  // Readies the window for a work and starts it on the worker.
  void StartWork(Work work, RunKind kind, std::function<void(run::Progress&, WorkEnd&)> body);
  void StartRun(RunNames names, RunKind kind);
  void StartComparison(app::DeliveryComparisonFiles files);
  bool AskToStop();
  // On the window's thread, after the worker's last post.
  void WorkFinished(const WorkEnd& end);
  void ShowConversionResult(const app::CheckCounts& counts);
  void ShowComparisonResult(const ComparisonResult& result);
  // A run that did not complete: the message in the log and, when someone
  // is there to read it and has not been told already, in a message box.
  void ReportFailure(const toolkit::UserText& failure, bool quietly = false);
  // A run 実行 cannot start (its names refused): the message in a fresh log
  // and in a message box.
  void RefuseRun(const toolkit::UserText& refusal);
  // The end of an unattended run: its log written, the window closed.
  void EndUnattended(bool succeeded);
  void SetBusy(bool busy);

  WindowView& view_;
  std::vector<std::string> arguments_;
  std::string settingsFile_;
  RunFunction run_;
  CompareFunction compare_;
  ErrorLine sayError_;
  run::Session session_;
  check::CheckRules checkRules_;               // the settings file's [検査] section
  std::vector<std::string> settingsWarnings_;  // marked, UTF-8

  bool unattendedStarted_ = false;
  RunKind runKind_ = RunKind::Interactive;
  Work work_ = Work::Conversion;
  std::optional<UnattendedLog> unattendedLog_;
  bool busy_ = false;
  bool stopRequested_ = false;
  bool closeWhenStopped_ = false;
  int exitStatus_ = 0;
  RunNames running_;
  ComparisonChoice comparisonChoice_;  // as the comparison form was left
  app::DeliveryComparisonFiles comparing_;
  std::vector<toolkit::UserText> runWarnings_;  // of the run that works, unmarked
  std::string resultFolder_;              // what the result's buttons open
  std::string resultReport_;
  std::thread worker_;
};

}  // namespace velmaran::window

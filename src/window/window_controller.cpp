/*
 * Drives the window. It answers the view's events, checks the names the user gave and converts
 * them to code page 932, and runs each conversion or comparison on one worker thread at a time.
 * The worker reports through PostingProgress, which posts every call to the window's thread. The
 * worker ends by posting WorkFinished, which joins it and then either shows the outcome or, for an
 * unattended run, writes the log and closes the window. Stop requests go through the toolkit's
 * stop flag and must be cleared after each join.
 */
#include "window/window_controller.h"

#include <exception>
#include <new>
#include <utility>

#include "app/conversion_run.h"
#include "app/settings.h"
#include "compare/comparison.h"
#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "toolkit/cp932.h"
#include "toolkit/display_text.h"
#include "toolkit/file_name_text.h"
#include "toolkit/file_names.h"
#include "toolkit/interruption.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"
#include "toolkit/standard_text.h"
#include "window/run_result.h"
#include "window/start_options.h"
#include "window/window_text.h"

namespace velmaran::window {
namespace {

using toolkit::UserText;

constexpr FileFilter kHeaderFileFilter{"地区別情報ファイル", "*.hed"};
constexpr FileFilter kWorkspaceFilter{"ワークスペース", "*.wor"};

constexpr std::string_view kStopQuestion =
    "変換を中断しますか？\n書き終えていないファイルは消します（書き終えたレイヤは残ります）。";
constexpr std::string_view kComparisonStopQuestion =
    "比較を中断しますか？\n書き終えていない報告書は消します。";
constexpr std::string_view kCompareAnywayQuestion = "\nそれでも比べますか？";
constexpr std::string_view kComparisonFailed = "比べられませんでした。";

// The program's name before what it says on standard error.
constexpr std::string_view kErrorPrefix = "velmaran: ";

void SayOnStandardError(std::string_view line) {
  toolkit::WriteStandardText(platform::StandardStream::Error, std::string(line) + "\n",
                             toolkit::DefaultOutputEncoding());
}

}  // namespace

// Hands the run's progress to the window's thread, in the order it comes.
class WindowController::PostingProgress : public run::Progress {
 public:
  explicit PostingProgress(WindowController& controller) : controller_(controller) {}

  // The line is converted to UTF-8 on the worker and captured by value. The posted call also holds
  // a reference to the controller.
  void ReplaceFirstLine(const UserText& text) override {
    controller_.view_.Post(
        [&controller = controller_, line = text.DisplayUtf8()] { controller.ReplaceFirstLogLine(line); });
  }
  void AddLine(const UserText& text) override {
    controller_.view_.Post(
        [&controller = controller_, line = text.DisplayUtf8()] { controller.AddLogLine(line); });
  }
  // The UserText is copied whole, because AddWarning keeps it for the success summary.
  void AddWarning(const UserText& text) override {
    controller_.view_.Post([&controller = controller_, text] { controller.AddWarning(text); });
  }
  void SetBusy(bool busy) override {
    // Posted as well, so the cursor changes on the window's thread.
    controller_.view_.Post([&controller = controller_, busy] { controller.SetBusy(busy); });
  }

 private:
  WindowController& controller_;
};

// Each hook left empty in the setup gets a default: the real conversion, the real header
// comparison, and writing to standard error. A caller may supply its own for any of them.
WindowController::WindowController(WindowView& view, ControllerSetup setup)
    : view_(view),
      arguments_(std::move(setup.arguments)),
      settingsFile_(std::move(setup.settingsFile)),
      run_(std::move(setup.run)),
      compare_(std::move(setup.compare)),
      sayError_(std::move(setup.sayError)) {
  if (!run_) {
    // The [検査] section as Create read it.
    run_ = [this](run::Session& session, const std::string& header, const std::string& workspace,
                  run::Progress& progress) {
      return app::RunConversion(session, header, workspace, progress, checkRules_);
    };
  }
  if (!compare_) {
    compare_ = [](const app::DeliveryComparisonFiles& files) { return CompareHeaderFiles(files); };
  }
  if (!sayError_) sayError_ = SayOnStandardError;
}

// Joins the worker before the members it uses are destroyed.
WindowController::~WindowController() { WaitForRun(); }

void WindowController::WaitForRun() {
  if (!worker_.joinable()) return;
  // Nobody is left to see the run's end: the files it had not finished go.
  toolkit::RequestStop();
  worker_.join();
  // Cleared after the join, so a later run does not start with the stop still asked for.
  toolkit::ClearStopRequest();
}

void WindowController::Create() {
  // Loads the styles, the check rules, the remembered names and the settings' warnings. The
  // warnings are kept already marked, so each new log can repeat them.
  app::LoadedSettings settings = app::LoadSettings(SettingsFileForCore(settingsFile_));
  session_.styles = settings.styles;
  checkRules_ = settings.checkRules;
  for (const UserText& warning : settings.warnings)
    settingsWarnings_.push_back(std::string(run::kWarningMark) + warning.DisplayUtf8());
  view_.SetHeaderName(toolkit::NameToUtf8Lossy(settings.names.headerName));
  view_.SetWorkspaceName(toolkit::NameToUtf8Lossy(settings.names.workspaceName));
  view_.ClearLog();
  for (const std::string& warning : settingsWarnings_) view_.AddLogWarning(warning);
  // A header given as the only argument replaces the remembered names and puts its workspace
  // beside it.
  if (std::optional<std::string> header = FindHeaderArgument(arguments_)) TakeHeaderFile(*header);
}

void WindowController::StartLog() {
  view_.ClearLog();
  // Repeats the settings' warnings at the top of each new log.
  for (const std::string& warning : settingsWarnings_) AddLogLine(warning);
}

void WindowController::AddLogLine(const std::string& line) {
  view_.AddLogLine(line);
  if (unattendedLog_) unattendedLog_->Add(line);
}

void WindowController::ReplaceFirstLogLine(const std::string& line) {
  // The settings file's warnings stay above the run's lines.
  if (settingsWarnings_.empty()) {
    view_.ReplaceFirstLogLine(line);
  } else {
    view_.AddLogLine(line);
  }
  if (unattendedLog_) unattendedLog_->Add(line);
}

void WindowController::AddWarning(const UserText& warning) {
  // Kept for the success summary. During an unattended run, the marked warning also goes to the
  // unattended log and to standard error.
  runWarnings_.push_back(warning);
  const std::string marked = std::string(run::kWarningMark) + warning.DisplayUtf8();
  view_.AddLogWarning(marked);
  if (unattendedLog_) {
    unattendedLog_->Add(marked);
    sayError_(std::string(kErrorPrefix) + marked);
  }
}

void WindowController::Activated() {
  // Acts only once, on the first activation with -M among the arguments. From here on, every
  // failure path ends through EndUnattended, which closes the window.
  if (unattendedStarted_) return;
  std::optional<UnattendedRequest> request = FindUnattendedRequest(arguments_);
  if (!request) return;
  unattendedStarted_ = true;
  runKind_ = RunKind::Unattended;
  // The log goes beside the settings file named after -M, or beside the program's own settings
  // file when none was named.
  unattendedLog_.emplace(request->settingsFile.empty() ? settingsFile_ : request->settingsFile);

  for (FormControl button : {FormControl::HeaderBrowseButton, FormControl::WorkspaceBrowseButton,
                             FormControl::RunButton, FormControl::QuitButton, FormControl::CompareButton}) {
    // The inputs are disabled and the panel covers the top of the form before any name is read.
    view_.SetEnabled(button, false);
  }
  view_.ShowRunPanel(UnattendedPanelPlace());
  view_.SetCaption(std::string(kFormCaption) + std::string(kUnattendedCaptionSuffix));
  view_.Repaint();

  // Without a settings file the names of the program's own stay. A name
  // without a folder is found in the current folder.
  if (!request->settingsFile.empty()) {
    try {
      app::FileNames names = app::ReadRunNames(SettingsFileForCore(request->settingsFile));
      view_.SetHeaderName(toolkit::NameToUtf8Lossy(names.headerName));
      view_.SetWorkspaceName(toolkit::NameToUtf8Lossy(names.workspaceName));
    } catch (const toolkit::RunError& error) {
      ReportFailure(error.Message());
      EndUnattended(false);
      return;
    }
  }
  UserText refusal;
  std::optional<RunNames> names = NamesForRun(refusal);
  if (!names) {
    ReportFailure(refusal);
    EndUnattended(false);
    return;
  }
  StartRun(std::move(*names), RunKind::Unattended);
}

void WindowController::BrowseHeaderFile() {
  if (std::optional<std::string> file = view_.ChooseFileToOpen(kHeaderFileFilter)) view_.SetHeaderName(*file);
}

void WindowController::BrowseWorkspaceFile() {
  if (std::optional<std::string> file = view_.ChooseFileToSave(kWorkspaceFilter))
    view_.SetWorkspaceName(*file);
}

// The given name fills both boxes, the workspace taking the header's name with its extension
// swapped: C:\d\X.hed gives C:\d\X.wor.
void WindowController::TakeHeaderFile(const std::string& utf8Name) {
  if (!CanTakeHeaderFile()) return;
  view_.SetHeaderName(utf8Name);
  // The workspace of the same name beside it: X.hed, X.wor.
  view_.SetWorkspaceName(platform::RemoveExtensionOfPath(utf8Name) + ".wor");
}

void WindowController::Execute() {
  // Checks the names, saves them to the settings file, then starts. A refusal or a failed save is
  // reported in a fresh log and a message box, and nothing starts.
  if (IsRunning()) return;
  UserText refusal;
  std::optional<RunNames> names = NamesForRun(refusal);
  if (!names) {
    RefuseRun(refusal);
    return;
  }
  try {
    // Stored before the run starts, so they are kept even when it fails.
    app::SaveFileNames(SettingsFileForCore(settingsFile_), names->header, names->workspace);
  } catch (const toolkit::RunError& error) {
    RefuseRun(error.Message());
    return;
  }
  StartRun(std::move(*names), RunKind::Interactive);
}

void WindowController::Compare() {
  if (IsRunning() || unattendedStarted_) return;
  ComparisonChoice shown = comparisonChoice_;
  // On the first opening, with nothing chosen yet, the corrected delivery defaults to the header
  // in the main form. Afterwards the previous choice is shown as it was left.
  if (shown == ComparisonChoice{}) shown.newHeader = view_.HeaderName();
  std::optional<ComparisonChoice> choice = view_.ChooseComparison(shown);
  if (!choice) return;
  // Kept even when the names are refused below, so the form shows them again next time.
  comparisonChoice_ = *choice;
  UserText refusal;
  std::optional<app::DeliveryComparisonFiles> files = FilesForComparison(*choice, refusal);
  if (!files) {
    RefuseRun(refusal);
    return;
  }
  StartComparison(std::move(*files));
}

std::optional<app::DeliveryComparisonFiles> WindowController::FilesForComparison(
    const ComparisonChoice& choice, UserText& refusal) {
  // Both headers are required; the report and the request stay empty when not given. A name that
  // cannot become a code page 932 file name gives that RunError's message as the refusal.
  if (choice.oldHeader.empty()) {
    refusal = UserText::FromUtf8("先の納品の地区別情報ファイルの名前がありません");
    return std::nullopt;
  }
  if (choice.newHeader.empty()) {
    refusal = UserText::FromUtf8("直した納品の地区別情報ファイルの名前がありません");
    return std::nullopt;
  }
  try {
    app::DeliveryComparisonFiles files;
    files.oldHeader = toolkit::Cp932FileName(choice.oldHeader);
    files.newHeader = toolkit::Cp932FileName(choice.newHeader);
    if (!choice.report.empty()) files.reportName = toolkit::Cp932FileName(choice.report);
    if (!choice.requested.empty()) files.requestedFile = toolkit::Cp932FileName(choice.requested);
    return files;
  } catch (const toolkit::RunError& error) {
    refusal = error.Message();
    return std::nullopt;
  }
}

void WindowController::RefuseRun(const UserText& refusal) {
  // Said in a log of its own as well, where it stays once the box is closed.
  StartLog();
  const std::string message = refusal.DisplayUtf8();
  AddLogLine(message);
  view_.ShowMessage(message);
}

// Returns true when the caller may go on: a stop was already asked for, the user said yes, or the
// work ended while the question was open. A second request does not ask again.
bool WindowController::AskToStop() {
  if (stopRequested_) return true;
  if (!view_.AskYesNo(work_ == Work::Comparison ? kComparisonStopQuestion : kStopQuestion)) return false;
  // The answer may come after the run has ended by itself.
  if (!IsRunning()) return true;
  stopRequested_ = true;
  // Sets the shared stop flag. The work stops later, and WorkFinished runs as usual.
  toolkit::RequestStop();
  AddLogLine("中断しています...");
  return true;
}

void WindowController::Quit() {
  if (!IsRunning()) {
    view_.Close();
    return;
  }
  AskToStop();
}

bool WindowController::MayClose() {
  // Returns false while work runs. If the user agreed to stop, closeWhenStopped_ makes
  // WorkFinished close the window once the work has ended.
  if (!IsRunning()) return true;
  if (AskToStop() && IsRunning()) closeWhenStopped_ = true;
  return !IsRunning();
}

void WindowController::OpenOutputFolder() {
  if (!resultFolder_.empty()) view_.OpenWithDesktop(resultFolder_);
}

void WindowController::OpenCheckReport() {
  if (!resultReport_.empty()) view_.OpenWithDesktop(resultReport_);
}

std::optional<WindowController::RunNames> WindowController::NamesForRun(UserText& refusal) const {
  const std::string header = view_.HeaderName();
  const std::string workspace = view_.WorkspaceName();
  // The header is checked first, so with both boxes empty the header's refusal is the one given.
  if (header.empty()) {
    refusal = UserText::FromUtf8("地区別情報ファイルの名前がありません");
    return std::nullopt;
  }
  if (workspace.empty()) {
    refusal = UserText::FromUtf8("ワークファイルの名前がありません");
    return std::nullopt;
  }
  try {
    return RunNames{toolkit::Cp932FileName(header), toolkit::Cp932FileName(workspace)};
  } catch (const toolkit::RunError& error) {
    refusal = error.Message();
    return std::nullopt;
  }
}

void WindowController::SetInputsEnabled(bool enabled) {
  // The quit button is not in the list, so it stays enabled and a running job can still be
  // stopped.
  for (FormControl control :
       {FormControl::HeaderName, FormControl::WorkspaceName, FormControl::HeaderBrowseButton,
        FormControl::WorkspaceBrowseButton, FormControl::RunButton, FormControl::CompareButton}) {
    view_.SetEnabled(control, enabled);
  }
}

// Resets the per-run state and then starts the thread. It must be called on the window's thread
// with no joinable worker left, because assigning to a joinable std::thread terminates the
// program.
void WindowController::StartWork(Work work, RunKind kind,
                                 std::function<void(run::Progress&, WorkEnd&)> body) {
  work_ = work;
  runKind_ = kind;
  stopRequested_ = false;
  closeWhenStopped_ = false;
  runWarnings_.clear();
  resultFolder_.clear();
  resultReport_.clear();
  SetInputsEnabled(false);
  view_.ShowResultButtons(false);
  // An unattended run keeps the log as it is; an interactive run starts a fresh log with the
  // settings' warnings.
  if (kind == RunKind::Interactive) StartLog();
  view_.SetLogReadOnly(true);
  // The body runs on the worker. The handlers are tried in order, so DifferentDistricts and
  // Interrupted must stay ahead of RunError and std::exception if they derive from them.
  worker_ = std::thread([this, body = std::move(body)] {
    PostingProgress progress(*this);
    WorkEnd end;
    try {
      body(progress, end);
    } catch (const compare::DifferentDistricts& different) {
      end.failure = different.Message();
      end.differentDistricts = true;
    } catch (const toolkit::Interrupted& stop) {
      end.failure = stop.Message();
      end.interrupted = true;
    } catch (const toolkit::RunError& error) {
      end.failure = error.Message();
    } catch (const std::bad_alloc&) {
      end.failure = UserText::FromUtf8("メモリが足りません");
    } catch (const std::exception& error) {
      // Not a failure the run foresees: say what the library says.
      end.failure = UserText::FromUtf8Lossy(error.what());
    }
    // The WorkEnd is moved into the posted call. WorkFinished runs on the window's thread and
    // joins this thread there.
    view_.Post([this, end = std::move(end)] { WorkFinished(end); });
  });
}

void WindowController::StartRun(RunNames names, RunKind kind) {
  running_ = names;
  // running_ keeps the names for the summary, and the body gets its own copy.
  StartWork(Work::Conversion, kind, [this, names = std::move(names)](run::Progress& progress, WorkEnd& end) {
    end.counts = run_(session_, names.header, names.workspace, progress);
  });
}

void WindowController::StartComparison(app::DeliveryComparisonFiles files) {
  comparing_ = files;
  StartWork(Work::Comparison, RunKind::Interactive,
            [this, files = std::move(files)](run::Progress&, WorkEnd& end) {
              // The progress object is not used, so the busy cursor and a single log line stand in
              // for any report while the comparison works.
              end.comparison = SummariseComparison(files, compare_(files));
            });
  // Set after StartWork, which starts a fresh log, so 比べています... follows the settings' warnings.
  SetBusy(true);
  AddLogLine("比べています...");
}

void WindowController::WorkFinished(const WorkEnd& end) {
  // Joins the worker, which has just posted this call and is ending.
  if (worker_.joinable()) worker_.join();
  // A stop asked for once the run had passed its last safe point is forgotten too.
  toolkit::ClearStopRequest();
  SetBusy(false);
  view_.SetLogReadOnly(false);
  // An unattended run skips the inputs and result buttons: it reports any failure, writes its log
  // and closes.
  if (runKind_ == RunKind::Unattended) {
    if (end.failure) ReportFailure(*end.failure, end.interrupted);
    EndUnattended(!end.failure);
    return;
  }
  SetInputsEnabled(true);
  // A DifferentDistricts failure asks whether to compare anyway, unless the window is waiting to
  // close. Yes restarts the same files with force set, and this call returns without reporting
  // anything.
  if (end.differentDistricts && !closeWhenStopped_ &&
      view_.AskYesNo(end.failure->DisplayUtf8() + std::string(kCompareAnywayQuestion))) {
    app::DeliveryComparisonFiles forced = comparing_;
    forced.force = true;
    StartComparison(std::move(forced));
    return;
  }
  if (end.failure) {
    // Stops and the districts the user declined to force are logged without a message box.
    ReportFailure(*end.failure, end.interrupted || end.differentDistricts);
    if (work_ == Work::Comparison) AddLogLine(std::string(kComparisonFailed));
  } else if (end.comparison) {
    ShowComparisonResult(*end.comparison);
  } else {
    ShowConversionResult(end.counts);
  }
  // Closes after reporting when the user asked to close during the work.
  if (closeWhenStopped_) view_.Close();
}

void WindowController::ShowConversionResult(const app::CheckCounts& counts) {
  // Uses the code page 932 names kept in running_ and the warnings that AddWarning collected.
  RunResult result = SummariseRun(running_.header, running_.workspace, runWarnings_, counts);
  for (const std::string& line : result.summary) AddLogLine(line);
  resultFolder_ = std::move(result.outputFolder);
  resultReport_ = std::move(result.checkReport);
  // The caption is set back because a comparison result renames this button.
  view_.SetButtonCaption(FormControl::OpenReportButton, LayoutOf(FormControl::OpenReportButton).caption);
  view_.SetEnabled(FormControl::OpenReportButton, true);
  view_.ShowResultButtons(true);
}

void WindowController::ShowComparisonResult(const ComparisonResult& result) {
  for (const std::string& line : result.summary) AddLogLine(line);
  resultReport_ = result.report;
  // The report button is enabled only when a report was written. The folder button opens the
  // report's folder, or the corrected delivery's folder when there is no report.
  if (!result.reportFolder.empty()) {
    resultFolder_ = result.reportFolder;
  } else {
    // Without a report: the corrected delivery's folder.
    const std::string folder = toolkit::FolderPart(comparing_.newHeader);
    resultFolder_ = toolkit::NativePath(folder.empty() ? std::string(".") : folder);
  }
  view_.SetButtonCaption(FormControl::OpenReportButton, "比較結果を開く");
  view_.SetEnabled(FormControl::OpenReportButton, !resultReport_.empty());
  view_.ShowResultButtons(true);
}

void WindowController::ReportFailure(const UserText& failure, bool quietly) {
  const std::string message = failure.DisplayUtf8();
  // Every failure is logged. An unattended failure goes to standard error and never shows a box.
  AddLogLine(message);
  if (runKind_ == RunKind::Unattended) {
    sayError_(std::string(kErrorPrefix) + message);
    return;
  }
  // A stop the user asked for, or an answer they gave, needs no box to say so.
  if (!quietly) view_.ShowMessage(message);
}

void WindowController::EndUnattended(bool succeeded) {
  // The log is reset after it is written, so a second call does nothing. The exit status is 0 on
  // success and 1 otherwise.
  if (!unattendedLog_) return;
  unattendedLog_->Add(succeeded ? "変換しました。" : "変換できませんでした。");
  if (const std::string problem = unattendedLog_->Write(); !problem.empty())
    sayError_(std::string(kErrorPrefix) + problem);
  unattendedLog_.reset();
  exitStatus_ = succeeded ? 0 : 1;
  view_.Close();
}

void WindowController::SetBusy(bool busy) {
  // Skips repeated values, so the view's cursor is set only when the state changes.
  if (busy == busy_) return;
  busy_ = busy;
  view_.SetBusyCursor(busy);
}

}  // namespace velmaran::window

#include "window/window_controller.h"

#include <exception>
#include <new>
#include <utility>

#include "app/conversion_run.h"
#include "app/settings.h"
#include "toolkit/cp932.h"
#include "toolkit/display_text.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"
#include "window/start_options.h"
#include "window/window_text.h"

namespace velmaran::window {
namespace {

constexpr FileFilter kHeaderFileFilter{"hed file", "*.hed"};

// A warning as the log shows it, marked apart from the steps.
std::string WarningLine(std::string_view cp932Text) {
  return std::string(kWarningMark) + DisplayUtf8(cp932Text);
}

}  // namespace

// Hands the run's progress to the window's thread, in the order it comes.
class WindowController::PostingProgress : public Progress {
 public:
  explicit PostingProgress(WindowController& controller) : controller_(controller) {}

  void ReplaceFirstLine(std::string_view text) override {
    controller_.view_.Post(
        [&view = controller_.view_, line = DisplayUtf8(text)] { view.ReplaceFirstLogLine(line); });
  }
  void AddLine(std::string_view text) override {
    controller_.view_.Post([&view = controller_.view_, line = DisplayUtf8(text)] { view.AddLogLine(line); });
  }
  void AddWarning(std::string_view text) override {
    controller_.view_.Post(
        [&view = controller_.view_, line = WarningLine(text)] { view.AddLogWarning(line); });
  }
  void SetBusy(bool busy) override {
    controller_.view_.Post([&controller = controller_, busy] { controller.SetBusy(busy); });
  }

 private:
  WindowController& controller_;
};

WindowController::WindowController(WindowView& view, ControllerSetup setup)
    : view_(view),
      arguments_(std::move(setup.arguments)),
      settingsFile_(std::move(setup.settingsFile)),
      run_(std::move(setup.run)) {
  if (!run_) {
    run_ = [](Session& session, const std::string& header, const std::string& workspace, Progress& progress) {
      RunConversion(session, header, workspace, progress);
    };
  }
}

WindowController::~WindowController() { WaitForRun(); }

void WindowController::WaitForRun() {
  if (worker_.joinable()) worker_.join();
}

void WindowController::Create() {
  LoadedSettings settings = LoadSettings(SettingsFileForCore(settingsFile_));
  session_.Styles = settings.Styles;
  view_.SetHeaderName(Cp932ToUtf8Lossy(settings.Names.HeaderName));
  view_.SetWorkspaceName(Cp932ToUtf8Lossy(settings.Names.WorkspaceName));
  view_.ClearLog();
  for (const std::string& warning : settings.Warnings) view_.AddLogWarning(WarningLine(warning));
}

void WindowController::Activated() {
  if (unattendedStarted_) return;
  std::optional<UnattendedRequest> request = FindUnattendedRequest(arguments_);
  if (!request) return;
  unattendedStarted_ = true;
  runKind_ = RunKind::Unattended;

  for (FormControl button : {FormControl::HeaderBrowseButton, FormControl::WorkspaceBrowseButton,
                             FormControl::RunButton, FormControl::QuitButton}) {
    view_.SetEnabled(button, false);
  }
  view_.ShowRunPanel(UnattendedPanelPlace());
  view_.SetCaption(std::string(kFormCaption) + std::string(kUnattendedCaptionSuffix));
  view_.Repaint();

  // Without a settings file the names of the program's own stay. A name
  // without a folder is found in the current folder.
  if (!request->settingsFile.empty()) {
    try {
      FileNames names = ReadRunNames(SettingsFileForCore(request->settingsFile));
      view_.SetHeaderName(Cp932ToUtf8Lossy(names.HeaderName));
      view_.SetWorkspaceName(Cp932ToUtf8Lossy(names.WorkspaceName));
    } catch (const RunError& error) {
      ReportFailure(error.what());
      return;
    }
  }
  std::string refusal;
  std::optional<RunNames> names = NamesForRun(refusal);
  if (!names) {
    ReportFailure(refusal);
    return;
  }
  StartRun(std::move(*names), RunKind::Unattended);
}

void WindowController::BrowseHeaderFile() {
  if (std::optional<std::string> file = view_.ChooseFileToOpen(kHeaderFileFilter)) view_.SetHeaderName(*file);
}

void WindowController::BrowseWorkspaceFile() {
  if (std::optional<std::string> file = view_.ChooseFileToSave()) view_.SetWorkspaceName(*file);
}

void WindowController::Execute() {
  if (IsRunning()) return;
  std::string refusal;
  std::optional<RunNames> names = NamesForRun(refusal);
  if (!names) {
    view_.ShowMessage(DisplayUtf8(refusal));
    return;
  }
  try {
    // Stored before the run starts, so they are kept even when it fails.
    SaveFileNames(SettingsFileForCore(settingsFile_), names->header, names->workspace);
  } catch (const RunError& error) {
    view_.ShowMessage(DisplayUtf8(error.what()));
    return;
  }
  StartRun(std::move(*names), RunKind::Interactive);
}

void WindowController::Quit() { view_.Close(); }

std::optional<WindowController::RunNames> WindowController::NamesForRun(std::string& refusal) const {
  const std::string header = view_.HeaderName();
  const std::string workspace = view_.WorkspaceName();
  if (header.empty()) {
    refusal = Sjis("地区別情報ファイルの名前がありません");
    return std::nullopt;
  }
  if (workspace.empty()) {
    refusal = Sjis("ワークファイルの名前がありません");
    return std::nullopt;
  }
  try {
    return RunNames{Cp932FileName(header), Cp932FileName(workspace)};
  } catch (const RunError& error) {
    refusal = error.what();
    return std::nullopt;
  }
}

void WindowController::SetInputsEnabled(bool enabled) {
  for (FormControl control :
       {FormControl::HeaderName, FormControl::WorkspaceName, FormControl::HeaderBrowseButton,
        FormControl::WorkspaceBrowseButton, FormControl::RunButton, FormControl::QuitButton}) {
    view_.SetEnabled(control, enabled);
  }
}

void WindowController::StartRun(RunNames names, RunKind kind) {
  runKind_ = kind;
  SetInputsEnabled(false);
  view_.SetLogReadOnly(true);
  worker_ = std::thread([this, names = std::move(names)] {
    PostingProgress progress(*this);
    std::optional<std::string> failure;
    try {
      run_(session_, names.header, names.workspace, progress);
    } catch (const RunError& error) {
      failure = error.what();
    } catch (const std::bad_alloc&) {
      failure = Sjis("メモリが足りません");
    } catch (const std::exception& error) {
      // Not a failure the run foresees: say what the library says.
      failure = error.what();
    }
    view_.Post([this, failure = std::move(failure)] { RunFinished(failure); });
  });
}

void WindowController::RunFinished(std::optional<std::string> failure) {
  WaitForRun();
  SetBusy(false);
  view_.SetLogReadOnly(false);
  if (!failure) {
    view_.Close();
    return;
  }
  // After an unattended run only the close box is left.
  if (runKind_ == RunKind::Interactive) SetInputsEnabled(true);
  ReportFailure(*failure);
}

void WindowController::ReportFailure(std::string_view cp932Message) {
  if (runKind_ == RunKind::Unattended) {
    // Nothing converts any more: the controls it covered show the names it took.
    view_.HideRunPanel();
    view_.SetCaption(kFormCaption);
  }
  const std::string message = DisplayUtf8(cp932Message);
  view_.AddLogLine(message);
  view_.ShowMessage(message);
}

void WindowController::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  view_.SetBusyCursor(busy);
}

}  // namespace velmaran::window

#pragma once
// The program's one window with the Win32 API: the form "Velmaran" created
// from the shared form tables at the monitor's scale, its events handed to
// the window's logic, which tells it what to show. Progress from the run's
// worker thread arrives as posted tasks, run on the window's thread.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "win/windows_api.h"
#include "window/window_controller.h"
#include "window/window_view.h"

namespace velmaran::win {

class VelmaranWindow : private window::WindowView {
 public:
  // Creates the window, hidden, with its controls, and loads the settings.
  VelmaranWindow(HINSTANCE instance, window::ControllerSetup setup);
  ~VelmaranWindow() override;
  VelmaranWindow(const VelmaranWindow&) = delete;
  VelmaranWindow& operator=(const VelmaranWindow&) = delete;

  // Shows the window; being shown counts as its first activation.
  void Show(int showCommand);
  // Handles messages until the window is closed; the program's exit status
  // (1 after an unattended run that did not succeed).
  int RunMessageLoop();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  // Places, sizes and fonts for the dots per inch.
  void ApplyDpi(UINT dpi);
  void OnCommand(int controlId);
  void RunPostedTasks();
  HWND Control(window::FormControl control) const { return controls_[static_cast<size_t>(control)]; }

  // What the window's logic asks of the controls.
  std::string HeaderName() const override;
  std::string WorkspaceName() const override;
  void SetHeaderName(std::string_view name) override;
  void SetWorkspaceName(std::string_view name) override;
  std::optional<std::string> ChooseFileToOpen(const window::FileFilter& filter) override;
  std::optional<std::string> ChooseFileToSave(const window::FileFilter& filter) override;
  std::optional<window::ComparisonChoice> ChooseComparison(const window::ComparisonChoice& shown) override;
  void SetEnabled(window::FormControl control, bool enabled) override;
  void SetButtonCaption(window::FormControl control, std::string_view caption) override;
  void SetLogReadOnly(bool readOnly) override;
  void ShowRunPanel(const window::FormRect& place) override;
  void HideRunPanel() override;
  void SetCaption(std::string_view caption) override;
  void ClearLog() override;
  void ReplaceFirstLogLine(std::string_view line) override;
  void AddLogLine(std::string_view line) override;
  void SetBusyCursor(bool busy) override;
  void ShowMessage(std::string_view message) override;
  bool AskYesNo(std::string_view question) override;
  void ShowResultButtons(bool shown) override;
  void OpenWithDesktop(const std::string& utf8Path) override;
  void Repaint() override;
  void OnDroppedFiles(HDROP drop);
  void Close() override;
  void Post(std::function<void()> task) override;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  std::array<HWND, window::kFormControlCount> controls_{};  // by FormControl
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT panelFont_ = nullptr;
  window::FormRect panelPlace_;
  bool busy_ = false;
  bool resultShown_ = false;

  std::mutex tasksMutex_;
  std::deque<std::function<void()>> tasks_;

  std::unique_ptr<window::WindowController> controller_;
};

}  // namespace velmaran::win

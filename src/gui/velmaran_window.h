#pragma once
// The program's one window with Qt widgets: the form "Velmaran" drawn from
// the shared form tables, its events handed to the window's logic, which
// tells it what to show. Its C++ members are named for what they do; the
// widgets keep the form's object names (Button3, Memo1, ...).
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/file_dialog.h"
#include "window/window_controller.h"
#include "window/window_view.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace velmaran::gui {

// Shows a message to the user (plain text); the default is a message box.
using MessageDisplay = std::function<void(QWidget* window, const QString& message)>;

// Says one line to the user besides the log (the line of a warning).
using LineDisplay = std::function<void(const QString& line)>;

// Asks a question with the answers yes and no; true for yes.
using QuestionDisplay = std::function<bool(QWidget* window, const QString& question)>;

// Opens a file or folder as the desktop does.
using DesktopOpener = std::function<void(const QString& path)>;

// What the window takes from the program: the tests replace the dialogs, the
// message box and the run, and give their own settings file.
struct WindowSetup {
  QStringList arguments;                   // the command line after the program's name
  QString settingsFile;                    // the program's own settings file
  std::unique_ptr<FileDialog> openDialog;  // null: the platform's dialogs
  std::unique_ptr<FileDialog> saveDialog;
  MessageDisplay showMessage;  // null: a message box titled with the program's name
  LineDisplay showWarning;     // null: warnings are in the log only
  QuestionDisplay askQuestion;    // null: a question box titled with the program's name
  DesktopOpener openWithDesktop;  // null: QDesktopServices
  window::RunFunction run;     // null: RunConversion
  window::CompareFunction compare;  // null: CompareHeaderFiles
  window::ErrorLine sayError;  // null: standard error
};

class VelmaranWindow : public QWidget, private window::WindowView {
  Q_OBJECT

 public:
  explicit VelmaranWindow(WindowSetup setup, QWidget* parent = nullptr);
  ~VelmaranWindow() override;

  bool IsRunning() const { return controller_->IsRunning(); }
  window::WindowController& Controller() { return *controller_; }

  QLabel* headerLabel;
  QLineEdit* headerNameEdit;
  QPushButton* headerBrowseButton;
  QLabel* workspaceLabel;
  QPushButton* workspaceBrowseButton;
  QLineEdit* workspaceNameEdit;
  QPushButton* quitButton;
  QPushButton* runButton;
  QPlainTextEdit* logView;
  QStatusBar* statusBar;
  QLabel* runPanel;
  QPushButton* openFolderButton;
  QPushButton* openReportButton;
  QPushButton* closeButton;
  QPushButton* compareButton;
  std::unique_ptr<FileDialog> openDialog;
  std::unique_ptr<FileDialog> saveDialog;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A header file dropped on the window takes the place of the typed name.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  QWidget* Control(window::FormControl control) const;

  // What the window's logic asks of the widgets.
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
  void AddLogWarning(std::string_view line) override;
  void SetBusyCursor(bool busy) override;
  void ShowMessage(std::string_view message) override;
  bool AskYesNo(std::string_view question) override;
  void ShowResultButtons(bool shown) override;
  void OpenWithDesktop(const std::string& utf8Path) override;
  void Repaint() override;
  void Close() override;
  void Post(std::function<void()> task) override;

  std::array<QWidget*, window::kFormControlCount> widgets_{};  // by FormControl
  MessageDisplay showMessage_;
  LineDisplay showWarning_;
  QuestionDisplay askQuestion_;
  DesktopOpener openWithDesktop_;
  std::unique_ptr<window::WindowController> controller_;
};

}  // namespace velmaran::gui

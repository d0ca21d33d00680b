#pragma once
// The program's one window, the form "Velmaran": the district header file and
// the workspace to write, 参照 buttons that choose them, 実行 that stores them
// and converts, and a memo of the run's progress. Started with "-M" it
// converts unattended once it is first activated, and closes when done.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/conversion_worker.h"
#include "gui/file_dialog.h"
#include "run/session.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QThread;

namespace velmaran::gui {

// Shows a failure's message to the user; the default is a message box.
using ErrorDisplay = std::function<void(QWidget* window, const QString& message)>;

// What the window takes from the program: the tests replace the dialogs, the
// message box and the run, and give their own settings file.
struct WindowSetup {
  QStringList arguments;                   // the command line after the program's name
  QString settingsFile;                    // the program's own settings file
  std::unique_ptr<FileDialog> openDialog;  // null: the platform's dialogs
  std::unique_ptr<FileDialog> saveDialog;
  ErrorDisplay showError;  // null: a message box titled with the program's name
  RunFunction run;         // null: RunConversion
};

// The title of the message boxes.
inline constexpr char kProgramName[] = "velmaran";

class TVelmaran : public QWidget {
  Q_OBJECT

 public:
  explicit TVelmaran(WindowSetup setup, QWidget* parent = nullptr);
  ~TVelmaran() override;

  bool IsRunning() const { return runThread_ != nullptr; }

  QLabel* Label1;
  QLineEdit* eInName;
  QPushButton* Button1;
  QLabel* Label2;
  QPushButton* Button2;
  QLineEdit* eOutName;
  QPushButton* Button4;
  QPushButton* Button3;
  QPlainTextEdit* Memo1;
  QStatusBar* StatusBar1;
  QLabel* pExec;
  std::unique_ptr<FileDialog> TextOpenDialog1;
  std::unique_ptr<FileDialog> TextSaveDialog1;

 public slots:
  void FormCreate();
  void FormActivate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  enum class RunKind { Interactive, Unattended };
  struct RunNames {
    std::string header;     // code page 932
    std::string workspace;  // code page 932
  };

  void CreateControls();
  void ShowError(const QString& message);
  // The two names in code page 932, or nullopt after telling the user which one cannot be held.
  std::optional<RunNames> NamesForRun();
  void SetInputsEnabled(bool enabled);
  void StartRun(const RunNames& names, RunKind kind);
  void RunFinished(bool completed, const QString& message);
  void ReplaceFirstLine(const QString& text);
  void AddLine(const QString& text);
  void SetBusy(bool busy);

  Session session_;
  QStringList arguments_;
  QString settingsFile_;
  ErrorDisplay showError_;
  RunFunction run_;

  bool unattendedStarted_ = false;
  RunKind runKind_ = RunKind::Interactive;
  QThread* runThread_ = nullptr;
  bool busy_ = false;
};

}  // namespace velmaran::gui

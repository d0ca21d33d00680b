#include "gui/velmaran_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <algorithm>
#include <utility>

#include "app/conversion_run.h"
#include "app/settings.h"
#include "gui/bevel_panel.h"
#include "gui/start_options.h"
#include "gui/window_fonts.h"
#include "gui/window_text.h"
#include "toolkit/run_error.h"

namespace velmaran::gui {
namespace {

// The window's outer place and size; the client area inside its borders and
// caption is 583 x 389.
constexpr QPoint kWindowPlace(212, 118);
constexpr QSize kClientSize(583, 389);

constexpr int kFontPixels = 12;
constexpr int kPanelFontPixels = 37;
const QColor kPanelColour(0, 128, 128);  // teal

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

}  // namespace

TVelmaran::TVelmaran(WindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      TextOpenDialog1(std::move(setup.openDialog)),
      TextSaveDialog1(std::move(setup.saveDialog)),
      arguments_(std::move(setup.arguments)),
      settingsFile_(std::move(setup.settingsFile)),
      showError_(std::move(setup.showError)),
      run_(std::move(setup.run)) {
  if (!run_) run_ = RunConversion;
  if (!TextOpenDialog1) {
    TextOpenDialog1 = std::make_unique<PlatformFileDialog>(this, PlatformFileDialog::Purpose::Open,
                                                           QStringLiteral("TextOpenDialog1"));
  }
  if (!TextSaveDialog1) {
    TextSaveDialog1 = std::make_unique<PlatformFileDialog>(this, PlatformFileDialog::Purpose::Save,
                                                           QStringLiteral("TextSaveDialog1"));
  }
  CreateControls();
  FormCreate();
}

TVelmaran::~TVelmaran() {
  // A run cannot be interrupted; let it end before the session goes.
  if (runThread_ != nullptr) {
    runThread_->quit();
    runThread_->wait();
  }
}

void TVelmaran::CreateControls() {
  setObjectName(QStringLiteral("Velmaran"));
  setWindowTitle(QStringLiteral("地籍フォーマット２０００データをＭａｐＩｎｆｏ　ＭＩＦへ変換する"));
  setFont(WindowFont(kFontPixels));
  move(kWindowPlace);
  setFixedSize(kClientSize);

  Label1 = Place(new QLabel(QStringLiteral("地籍フォーマット２０００地区別情報ファイル"), this), "Label1", 8,
                 8, 217, 12);
  eInName = Place(new QLineEdit(this), "eInName", 8, 32, 473, 20);
  Button1 = Place(new QPushButton(QStringLiteral("参　照"), this), "Button1", 408, 8, 75, 25);
  Label2 = Place(new QLabel(QStringLiteral("MapInfoワークファイル名"), this), "Label2", 8, 64, 126, 12);
  Button2 = Place(new QPushButton(QStringLiteral("参　照"), this), "Button2", 408, 64, 75, 25);
  eOutName = Place(new QLineEdit(this), "eOutName", 8, 88, 473, 20);
  Button4 = Place(new QPushButton(QStringLiteral("中　断"), this), "Button4", 496, 24, 75, 25);
  Button3 = Place(new QPushButton(QStringLiteral("実　行"), this), "Button3", 496, 80, 75, 25);
  Memo1 = Place(new QPlainTextEdit(this), "Memo1", 8, 120, 561, 241);
  Memo1->setTabChangesFocus(true);
  StatusBar1 = Place(new QStatusBar(this), "StatusBar1", 0, 368, 583, 21);
  StatusBar1->setSizeGripEnabled(false);

  pExec = Place(new BevelPanel(this), "pExec", 176, 144, 209, 121);
  pExec->setText(QStringLiteral("変　換　中"));
  pExec->setFont(WindowFont(kPanelFontPixels));
  QPalette panelPalette = pExec->palette();
  panelPalette.setColor(QPalette::Window, kPanelColour);
  panelPalette.setColor(QPalette::WindowText, Qt::white);
  pExec->setPalette(panelPalette);
  pExec->hide();

  // A label is as wide as its text, at least as designed: the fallback font
  // may be wider than the designed one.
  for (QLabel* label : {Label1, Label2}) {
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
  }

  QWidget* tabOrder[] = {eInName, Button1, Button2, eOutName, Button3, Button4, Memo1, pExec};
  for (size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

  connect(Button1, &QPushButton::clicked, this, &TVelmaran::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TVelmaran::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TVelmaran::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TVelmaran::Button4Click);
}

void TVelmaran::FormCreate() {
  LoadedSettings settings = LoadSettings(SettingsFileForCore(settingsFile_));
  session_.Styles = settings.Styles;
  eInName->setText(FromCp932(settings.Names.HeaderName));
  eOutName->setText(FromCp932(settings.Names.WorkspaceName));
  // The memo starts with one empty line, the one the run's first progress line replaces.
  Memo1->clear();
}

void TVelmaran::FormActivate() {
  if (unattendedStarted_) return;  // a run that failed is not started again
  std::optional<UnattendedRequest> request = FindUnattendedRequest(arguments_);
  if (!request) return;
  unattendedStarted_ = true;

  for (QPushButton* button : {Button1, Button2, Button3, Button4}) button->setEnabled(false);
  // Over everything above the memo; width() is the window's width less its borders.
  pExec->setGeometry(0, 0, width(), Memo1->y());
  pExec->show();
  pExec->raise();
  setWindowTitle(windowTitle() + QStringLiteral(" 実行中"));
  QCoreApplication::processEvents();

  if (!request->settingsFile.isEmpty()) {
    // A name without a folder is taken from the current folder.
    FileNames names = ReadFileNames(SettingsFileForCore(QFileInfo(request->settingsFile).absoluteFilePath()));
    eInName->setText(FromCp932(names.HeaderName));
    eOutName->setText(FromCp932(names.WorkspaceName));
  }
  if (std::optional<RunNames> names = NamesForRun()) StartRun(*names, RunKind::Unattended);
}

void TVelmaran::Button1Click() {
  TextOpenDialog1->SetFilter(QStringLiteral("hed file|*.hed"));
  if (TextOpenDialog1->Execute()) eInName->setText(TextOpenDialog1->FileName());
}

void TVelmaran::Button2Click() {
  if (TextSaveDialog1->Execute()) eOutName->setText(TextSaveDialog1->FileName());
}

void TVelmaran::Button3Click() {
  std::optional<RunNames> names = NamesForRun();
  if (!names) return;
  try {
    // Stored before the run starts, so they are kept even when it fails.
    SaveFileNames(SettingsFileForCore(settingsFile_), names->header, names->workspace);
  } catch (const RunError& error) {
    ShowError(FromCp932(error.what()));
    return;
  }
  StartRun(*names, RunKind::Interactive);
}

void TVelmaran::Button4Click() { close(); }

void TVelmaran::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TVelmaran::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Without a window manager (Xvfb, for one) the window is never activated;
  // being shown counts as the first activation then.
  if (!event->spontaneous()) QMetaObject::invokeMethod(this, &TVelmaran::FormActivate, Qt::QueuedConnection);
}

void TVelmaran::closeEvent(QCloseEvent* event) {
  // The run cannot be interrupted: the close box waits for its end.
  if (IsRunning()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TVelmaran::ShowError(const QString& message) {
  if (showError_) {
    showError_(this, message);
  } else {
    QMessageBox::critical(this, QString::fromLatin1(kProgramName), message);
  }
}

std::optional<TVelmaran::RunNames> TVelmaran::NamesForRun() {
  try {
    return RunNames{NameForRun(eInName->text()), NameForRun(eOutName->text())};
  } catch (const RunError& error) {
    ShowError(FromCp932(error.what()));
    return std::nullopt;
  }
}

void TVelmaran::SetInputsEnabled(bool enabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{eInName, eOutName, Button1, Button2, Button3, Button4}) {
    control->setEnabled(enabled);
  }
}

void TVelmaran::StartRun(const RunNames& names, RunKind kind) {
  runKind_ = kind;
  SetInputsEnabled(false);
  // Still scrollable while the lines come in.
  Memo1->setReadOnly(true);

  runThread_ = new QThread(this);
  auto* worker = new ConversionWorker(run_, session_, names.header, names.workspace);
  worker->moveToThread(runThread_);
  connect(runThread_, &QThread::started, worker, &ConversionWorker::Run);
  connect(runThread_, &QThread::finished, worker, &QObject::deleteLater);
  connect(worker, &ConversionWorker::FirstLineReplaced, this, &TVelmaran::ReplaceFirstLine);
  connect(worker, &ConversionWorker::LineAdded, this, &TVelmaran::AddLine);
  connect(worker, &ConversionWorker::BusyChanged, this, &TVelmaran::SetBusy);
  connect(worker, &ConversionWorker::Finished, this, &TVelmaran::RunFinished);
  runThread_->start();
}

void TVelmaran::RunFinished(bool completed, const QString& message) {
  runThread_->quit();
  runThread_->wait();
  delete runThread_;
  runThread_ = nullptr;
  SetBusy(false);
  Memo1->setReadOnly(false);

  if (completed) {
    close();
    return;
  }
  ShowError(message);
  // After an unattended run only the close box is left.
  if (runKind_ == RunKind::Interactive) SetInputsEnabled(true);
}

void TVelmaran::ReplaceFirstLine(const QString& text) {
  QTextCursor cursor(Memo1->document()->firstBlock());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(text);
}

void TVelmaran::AddLine(const QString& text) { Memo1->appendPlainText(text); }

void TVelmaran::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace velmaran::gui

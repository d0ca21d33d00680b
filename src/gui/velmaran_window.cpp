/*
 * Builds the fixed-size form from the shared control tables and serves as the WindowView that a
 * WindowController drives. The constructor fills in default dialogs, creates the widgets, then
 * builds the controller from the arguments and hooks. Clicks, activation, closing and drops are
 * forwarded to the controller, which calls back through the private view methods. Each hook in
 * WindowSetup replaces one interactive piece, so a test can answer without a real dialog or box.
 * Work from elsewhere reaches the widgets through Post, which queues it on the window's thread.
 */
#include "gui/velmaran_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "gui/bevel_panel.h"
#include "gui/comparison_dialog.h"
#include "gui/window_fonts.h"

namespace velmaran::gui {
namespace {

using window::ControlKind;
using window::ControlLayout;
using window::FormControl;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(window::FormColour colour) { return QColor(colour.red, colour.green, colour.blue); }

QRect ToQRect(const window::FormRect& place) { return {place.left, place.top, place.width, place.height}; }

// Every ControlKind needs a case in this switch: otherwise widget stays null and is dereferenced
// below.
QWidget* CreateWidget(const ControlLayout& layout, QWidget* parent) {
  const QString caption = FromUtf8(layout.caption);
  QWidget* widget = nullptr;
  switch (layout.kind) {
    case ControlKind::Label: widget = new QLabel(caption, parent); break;
    case ControlKind::NameBox: widget = new QLineEdit(parent); break;
    case ControlKind::Button: widget = new QPushButton(caption, parent); break;
    case ControlKind::LogBox: {
      auto* log = new QPlainTextEdit(parent);
      // Tab moves the focus on instead of typing a tab, so the log can take part in the tab order.
      log->setTabChangesFocus(true);
      widget = log;
      break;
    }
    case ControlKind::StatusBar: {
      auto* bar = new QStatusBar(parent);
      // No size grip, since the window has a fixed size.
      bar->setSizeGripEnabled(false);
      widget = bar;
      break;
    }
    case ControlKind::Panel: {
      auto* panel = new BevelPanel(parent);
      panel->setText(caption);
      panel->setFont(WindowFont(window::kPanelFontPixels));
      // The panel's background and text colours come from the form tables, set through the Window
      // and WindowText roles of its palette.
      QPalette palette = panel->palette();
      palette.setColor(QPalette::Window, ToQColor(window::kPanelColour));
      palette.setColor(QPalette::WindowText, ToQColor(window::kPanelTextColour));
      panel->setPalette(palette);
      widget = panel;
      break;
    }
  }
  widget->setObjectName(FromUtf8(layout.objectName));
  widget->setGeometry(ToQRect(layout.place));
  // Controls the table marks as hidden at start stay hidden until ShowResultButtons or
  // ShowRunPanel shows them.
  if (!window::ShownAtStart(layout.control)) widget->hide();
  return widget;
}

}  // namespace

// Hooks are moved in before CreateControls. The controller is built last, so its Create call finds
// every widget and dialog in place.
VelmaranWindow::VelmaranWindow(WindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      openDialog(std::move(setup.openDialog)),
      saveDialog(std::move(setup.saveDialog)),
      showMessage_(std::move(setup.showMessage)),
      showWarning_(std::move(setup.showWarning)),
      askQuestion_(std::move(setup.askQuestion)),
      openWithDesktop_(std::move(setup.openWithDesktop)) {
  // Without a test's dialog, this makes a Qt dialog owned by this window; each of the two dialogs
  // gets its own object name.
  if (!openDialog) {
    openDialog = std::make_unique<PlatformFileDialog>(this, PlatformFileDialog::Purpose::Open,
                                                      QStringLiteral("TextOpenDialog1"));
  }
  if (!saveDialog) {
    saveDialog = std::make_unique<PlatformFileDialog>(this, PlatformFileDialog::Purpose::Save,
                                                      QStringLiteral("TextSaveDialog1"));
  }
  CreateControls();

  window::ControllerSetup controllerSetup;
  // toStdString gives UTF-8, so the controller receives the arguments and the settings name as
  // UTF-8 bytes.
  for (const QString& argument : setup.arguments) controllerSetup.arguments.push_back(argument.toStdString());
  controllerSetup.settingsFile = setup.settingsFile.toStdString();
  controllerSetup.run = std::move(setup.run);
  controllerSetup.compare = std::move(setup.compare);
  controllerSetup.sayError = std::move(setup.sayError);
  // WindowView is a private base, so the controller can be given the view interface only from
  // inside the class.
  window::WindowView& view = *this;
  controller_ = std::make_unique<window::WindowController>(view, std::move(controllerSetup));
  controller_->Create();
}

VelmaranWindow::~VelmaranWindow() {
  // A run that still works stops while the widgets it posts to are there.
  controller_->WaitForRun();
}

void VelmaranWindow::CreateControls() {
  setObjectName(FromUtf8(window::kFormObjectName));
  setWindowTitle(FromUtf8(window::kFormCaption));
  setFont(WindowFont(window::kFontPixels));
  move(window::kFormLeft, window::kFormTop);
  // The size is fixed because every control is placed at absolute coordinates from the tables.
  setFixedSize(window::kClientWidth, window::kClientHeight);

  for (const ControlLayout& layout : window::FormControls()) {
    // widgets_ is indexed by the FormControl value; a control missing from FormControls leaves a
    // null slot.
    widgets_[static_cast<size_t>(layout.control)] = CreateWidget(layout, this);
  }
  // The unchecked casts below rely on the table giving each named control the kind of widget it is
  // cast to.
  auto widget = [this](FormControl control) { return Control(control); };
  headerLabel = static_cast<QLabel*>(widget(FormControl::HeaderLabel));
  headerNameEdit = static_cast<QLineEdit*>(widget(FormControl::HeaderName));
  headerBrowseButton = static_cast<QPushButton*>(widget(FormControl::HeaderBrowseButton));
  workspaceLabel = static_cast<QLabel*>(widget(FormControl::WorkspaceLabel));
  workspaceBrowseButton = static_cast<QPushButton*>(widget(FormControl::WorkspaceBrowseButton));
  workspaceNameEdit = static_cast<QLineEdit*>(widget(FormControl::WorkspaceName));
  quitButton = static_cast<QPushButton*>(widget(FormControl::QuitButton));
  runButton = static_cast<QPushButton*>(widget(FormControl::RunButton));
  logView = static_cast<QPlainTextEdit*>(widget(FormControl::Log));
  statusBar = static_cast<QStatusBar*>(widget(FormControl::StatusBar));
  runPanel = static_cast<QLabel*>(widget(FormControl::RunPanel));
  openFolderButton = static_cast<QPushButton*>(widget(FormControl::OpenFolderButton));
  openReportButton = static_cast<QPushButton*>(widget(FormControl::OpenReportButton));
  closeButton = static_cast<QPushButton*>(widget(FormControl::CloseButton));
  compareButton = static_cast<QPushButton*>(widget(FormControl::CompareButton));
  // Drops are enabled for the whole window; dragEnterEvent still asks the controller before
  // accepting one.
  setAcceptDrops(true);

  // A label is as wide as its text, at least as designed: the fallback font
  // may be wider than the designed one.
  for (QLabel* label : {headerLabel, workspaceLabel}) {
    // For example, with a designed width of 80 and text that needs 92, the label becomes 92 wide;
    // text that needs 70 keeps 80.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
  }

  const std::span<const FormControl> tabOrder = window::TabOrder();
  // Each consecutive pair links one focus step: a list of n controls makes n-1 calls, and a list
  // of one or none makes no call.
  for (size_t i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(widget(tabOrder[i]), widget(tabOrder[i + 1]));

  // The buttons only forward their clicks; the controller decides what each click does in the
  // current state.
  connect(headerBrowseButton, &QPushButton::clicked, this, [this] { controller_->BrowseHeaderFile(); });
  connect(workspaceBrowseButton, &QPushButton::clicked, this, [this] { controller_->BrowseWorkspaceFile(); });
  connect(runButton, &QPushButton::clicked, this, [this] { controller_->Execute(); });
  connect(quitButton, &QPushButton::clicked, this, [this] { controller_->Quit(); });
  connect(compareButton, &QPushButton::clicked, this, [this] { controller_->Compare(); });
  connect(openFolderButton, &QPushButton::clicked, this, [this] { controller_->OpenOutputFolder(); });
  connect(openReportButton, &QPushButton::clicked, this, [this] { controller_->OpenCheckReport(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { controller_->CloseAfterResult(); });
}

QWidget* VelmaranWindow::Control(FormControl control) const { return widgets_[static_cast<size_t>(control)]; }

void VelmaranWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only gaining activation is reported; losing it is ignored.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) controller_->Activated();
}

void VelmaranWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Without a window manager (Xvfb, for one) the window is never activated;
  // being shown counts as the first activation then.
  if (!event->spontaneous()) {
    // Queued, so Activated runs after showing has finished; where a window manager activates the
    // window, changeEvent may report it again.
    QMetaObject::invokeMethod(
        this, [this] { controller_->Activated(); }, Qt::QueuedConnection);
  }
}

void VelmaranWindow::closeEvent(QCloseEvent* event) {
  // When the controller refuses, the close event is ignored and the window stays open.
  if (!controller_->MayClose()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

namespace {

// The first local file of a drag, if any.
QString DraggedFile(const QMimeData* data) {
  // Missing data, or a drag without a local file, gives an empty name, which both drag handlers
  // treat as nothing to take.
  if (data == nullptr) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

void VelmaranWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that is not accepted here is refused, and Qt then sends no drop event for it.
  if (!DraggedFile(event->mimeData()).isEmpty() && controller_->CanTakeHeaderFile())
    event->acceptProposedAction();
}

void VelmaranWindow::dropEvent(QDropEvent* event) {
  const QString file = DraggedFile(event->mimeData());
  if (file.isEmpty()) return;
  // Separators become the platform's own before the path reaches the controller as UTF-8.
  controller_->TakeHeaderFile(QDir::toNativeSeparators(file).toStdString());
  event->acceptProposedAction();
}

std::string VelmaranWindow::HeaderName() const { return headerNameEdit->text().toStdString(); }

std::string VelmaranWindow::WorkspaceName() const { return workspaceNameEdit->text().toStdString(); }

void VelmaranWindow::SetHeaderName(std::string_view name) { headerNameEdit->setText(FromUtf8(name)); }

void VelmaranWindow::SetWorkspaceName(std::string_view name) { workspaceNameEdit->setText(FromUtf8(name)); }

namespace {

// "地区別情報ファイル|*.hed|すべてのファイル|*": Qt lists every file with "*".
QString FilterText(const window::FileFilter& filter) {
  // For example, the description "hed file" with the pattern "*.hed" gives "hed file|*.hed|" plus
  // the every-file description and "|*", which QtNameFilters turns into two Qt filter entries.
  return FromUtf8(filter.description) + QLatin1Char('|') + FromUtf8(filter.pattern) + QLatin1Char('|') +
         FromUtf8(window::kEveryFileFilter.description) + QStringLiteral("|*");
}

}  // namespace

std::optional<std::string> VelmaranWindow::ChooseFileToOpen(const window::FileFilter& filter) {
  openDialog->SetFilter(FilterText(filter));
  // Cancelling gives nullopt; FileName is read only after an accepted Execute, as the FileDialog
  // interface requires.
  if (!openDialog->Execute()) return std::nullopt;
  return openDialog->FileName().toStdString();
}

std::optional<std::string> VelmaranWindow::ChooseFileToSave(const window::FileFilter& filter) {
  saveDialog->SetFilter(FilterText(filter));
  if (!saveDialog->Execute()) return std::nullopt;
  return saveDialog->FileName().toStdString();
}

std::optional<window::ComparisonChoice> VelmaranWindow::ChooseComparison(
    const window::ComparisonChoice& shown) {
  // The comparison dialog picks files through this window's two dialogs, so dialogs given by a
  // test also answer it.
  ComparisonDialog dialog(this, [this](const window::FileFilter& filter, bool save) {
    return save ? ChooseFileToSave(filter) : ChooseFileToOpen(filter);
  });
  dialog.SetChoice(shown);
  // Any result other than acceptance gives nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

void VelmaranWindow::SetEnabled(FormControl control, bool enabled) { Control(control)->setEnabled(enabled); }

void VelmaranWindow::SetButtonCaption(FormControl control, std::string_view caption) {
  // Only valid for controls created as buttons; the cast is not checked.
  static_cast<QPushButton*>(Control(control))->setText(FromUtf8(caption));
}

void VelmaranWindow::SetLogReadOnly(bool readOnly) { logView->setReadOnly(readOnly); }

void VelmaranWindow::ShowRunPanel(const window::FormRect& place) {
  runPanel->setGeometry(ToQRect(place));
  // raise puts the panel above any sibling widgets it overlaps.
  runPanel->show();
  runPanel->raise();
}

void VelmaranWindow::HideRunPanel() { runPanel->hide(); }

void VelmaranWindow::SetCaption(std::string_view caption) { setWindowTitle(FromUtf8(caption)); }

void VelmaranWindow::ClearLog() { logView->clear(); }

void VelmaranWindow::ReplaceFirstLogLine(std::string_view line) {
  // Selects from the start of the first block to its end and types over it, so later lines stay
  // untouched; on an empty log the text becomes the only line.
  QTextCursor cursor(logView->document()->firstBlock());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(FromUtf8(line));
}

void VelmaranWindow::AddLogLine(std::string_view line) { logView->appendPlainText(FromUtf8(line)); }

void VelmaranWindow::AddLogWarning(std::string_view line) {
  AddLogLine(line);
  // The line always goes to the log; the hook, when set, also shows it.
  if (showWarning_) showWarning_(FromUtf8(line));
}

void VelmaranWindow::SetBusyCursor(bool busy) {
  if (busy) {
    // Qt stacks override cursors, so each call with true needs one call with false to restore the
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void VelmaranWindow::ShowMessage(std::string_view message) {
  // A hook, such as main's offscreen handler that writes to standard error, takes the message
  // instead of a box.
  if (showMessage_) {
    showMessage_(this, FromUtf8(message));
    return;
  }
  // Plain text: a message quoting an input file must not render as markup.
  QMessageBox box(QMessageBox::Critical, FromUtf8(window::kMessageTitle), FromUtf8(message), QMessageBox::Ok,
                  this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool VelmaranWindow::AskYesNo(std::string_view question) {
  if (askQuestion_) return askQuestion_(this, FromUtf8(question));
  QMessageBox box(QMessageBox::Question, FromUtf8(window::kMessageTitle), FromUtf8(question),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setTextFormat(Qt::PlainText);
  // No is the default, so pressing Enter does not answer yes.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void VelmaranWindow::ShowResultButtons(bool shown) {
  // The result buttons and the shorter log go together; hiding the buttons puts the log back in
  // its designed place.
  for (FormControl control : window::kResultButtons) Control(control)->setVisible(shown);
  logView->setGeometry(ToQRect(shown ? window::ResultLogPlace() : window::LayoutOf(FormControl::Log).place));
  // Once the buttons are shown, Enter presses the close button; hiding the buttons does not change
  // this.
  if (shown) closeButton->setDefault(true);
}

void VelmaranWindow::OpenWithDesktop(const std::string& utf8Path) {
  const QString path = QString::fromStdString(utf8Path);
  if (openWithDesktop_) {
    openWithDesktop_(path);
    return;
  }
  // A relative path is made absolute against the current directory before it becomes a file URL.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// Handles pending events, paints among them, so the window updates during long work on its own
// thread.
void VelmaranWindow::Repaint() { QCoreApplication::processEvents(); }

void VelmaranWindow::Close() { close(); }

// Queued to this object, so a task posted from any thread runs later on the window's thread.
void VelmaranWindow::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

}  // namespace velmaran::gui

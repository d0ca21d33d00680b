/*
 * Builds the main window from the shared control table and links it both ways to the
 * WindowController. Window messages become controller calls (button clicks, dropped files,
 * activation, close), and the controller drives the controls through the WindowView overrides. The
 * constructor's order matters: first the window, then its controls, then ApplyDpi for places and
 * fonts, and only then the controller, whose Create may already use the controls. Other threads
 * reach the window through Post, which queues a task under tasksMutex_ and posts kTasksPosted;
 * RunPostedTasks then drains the queue on the window's thread.
 */
#include "win/velmaran_window.h"

#include <utility>

#include "win/comparison_form.h"
#include "win/control_ids.h"
#include "win/dpi.h"
#include "win/file_dialogs.h"
#include "win/run_panel.h"
#include "win/wide_text.h"

namespace velmaran::win {
namespace {

using window::ControlKind;
using window::ControlLayout;
using window::FormControl;

// Tasks posted from the run's worker wait in the queue; this message says so.
constexpr UINT kTasksPosted = WM_APP + 1;

// A caption, the system menu and its close box; no minimise or maximise box.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// One control kind's window class name and styles, passed to CreateWindowExW.
struct ControlClass {
  const wchar_t* className;
  DWORD style;
  DWORD extendedStyle;
};

ControlClass ClassOf(ControlKind kind) {
  // Overlapping siblings (the run panel over the rest) are drawn by z-order.
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (kind) {
    case ControlKind::Label: return {L"STATIC", kChild | SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::NameBox: return {L"EDIT", kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::Button: return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::LogBox:
      return {L"EDIT", kChild | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
              WS_EX_CLIENTEDGE};
    case ControlKind::StatusBar:
      return {STATUSCLASSNAMEW, kChild | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0};
    // The panel has no WS_VISIBLE, so it appears only through ShowRunPanel.
    case ControlKind::Panel: return {kRunPanelClassName, WS_CHILD | WS_CLIPSIBLINGS, 0};
  }
  // Reached only by a value outside the enum; such a control becomes a plain static.
  return {L"STATIC", kChild, 0};
}

HFONT CreateFormFont(int formPixels, UINT dpi) {
  // A negative height requests the character height without internal leading: 12 form pixels at
  // 144 dpi request characters 18 pixels high.
  return ::CreateFontW(-Scaled(formPixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       Wide(window::kFontFamily).c_str());
}

}  // namespace

VelmaranWindow::VelmaranWindow(HINSTANCE instance, window::ControllerSetup setup) : instance_(instance) {
  RegisterRunPanelClass(instance);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  // Icon resource 1. The small icon is loaded at the system's small-icon size so that Windows does
  // not shrink the large one.
  windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        ::GetSystemMetrics(SM_CXSMICON),
                                                        ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one stands for that colour's brush in a window class.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClassName;
  ::RegisterClassExW(&windowClass);

  // Created hidden and with zero size at the form's corner; ApplyDpi sets the size later. Passing
  // this lets WindowProc attach the object at WM_NCCREATE.
  window_ = ::CreateWindowExW(0, kWindowClassName, Wide(window::kFormCaption).c_str(), kWindowStyle,
                              window::kFormLeft, window::kFormTop, 0, 0, nullptr, nullptr, instance, this);
  CreateControls();
  // The controls must exist first, because ApplyDpi places each one and sets its font.
  ApplyDpi(WindowDpi(window_));

  // The WindowView base is private, so the controller can receive it only through a reference
  // taken inside the class.
  window::WindowView& view = *this;
  controller_ = std::make_unique<window::WindowController>(view, std::move(setup));
  controller_->Create();
}

VelmaranWindow::~VelmaranWindow() {
  // A run that still works stops while the window it posts to is there.
  controller_->WaitForRun();
  // window_ is already null if WM_NCDESTROY has run, that is, when the window was closed earlier.
  if (window_ != nullptr) ::DestroyWindow(window_);
  // The fonts are deleted only after the window and its child controls have been destroyed.
  for (HFONT font : {font_, panelFont_}) {
    if (font != nullptr) ::DeleteObject(font);
  }
}

void VelmaranWindow::CreateControls() {
  for (const ControlLayout& layout : window::FormControls()) {
    const ControlClass control = ClassOf(layout.kind);
    // The class styles carry WS_VISIBLE, and controls not shown at start drop it.
    const DWORD style = window::ShownAtStart(layout.control) ? control.style : control.style & ~WS_VISIBLE;
    // Stored by FormControl index so that Control() finds each one; its child id is 100 plus the
    // enum value.
    controls_[static_cast<size_t>(layout.control)] = ::CreateWindowExW(
        control.extendedStyle, control.className, Wide(layout.caption).c_str(), style, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(layout.control))), instance_, nullptr);
  }
  // The tab key follows the z-order: the form's tab order from the top.
  HWND previous = HWND_TOP;
  // Each control is inserted just after the previous one in z-order, so the z-order, and with it
  // the tab order, follows TabOrder.
  for (FormControl control : window::TabOrder()) {
    ::SetWindowPos(Control(control), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = Control(control);
  }
  // No limit to what the log holds, beyond the system's.
  ::SendMessageW(Control(FormControl::Log), EM_SETLIMITTEXT, 0, 0);
  // A header file dropped from Explorer fills the names.
  ::DragAcceptFiles(window_, TRUE);
}

void VelmaranWindow::ApplyDpi(UINT dpi) {
  // Kept for later placements (ShowRunPanel, ShowResultButtons) and for the comparison form.
  dpi_ = dpi;
  for (HFONT font : {font_, panelFont_}) {
    if (font != nullptr) ::DeleteObject(font);
  }
  // The fonts are created anew at the new scale rather than resized.
  font_ = CreateFormFont(window::kFontPixels, dpi);
  panelFont_ = CreateFormFont(window::kPanelFontPixels, dpi);

  // Only the size is set here; on WM_DPICHANGED the position has already come from the suggested
  // rectangle.
  const SIZE outer = OuterSize(kWindowStyle, 0, dpi);
  ::SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (const ControlLayout& layout : window::FormControls()) {
    HWND control = Control(layout.control);
    const bool isPanel = layout.control == FormControl::RunPanel;
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(isPanel ? panelFont_ : font_), FALSE);
    window::FormRect designed = layout.place;
    // A visible panel stays where ShowRunPanel last put it, rescaled, instead of at its table
    // place.
    if (isPanel && ::IsWindowVisible(control)) designed = panelPlace_;
    // While the result buttons are shown, the log keeps its smaller result place.
    if (layout.control == FormControl::Log && resultShown_) designed = window::ResultLogPlace();
    // Labels are measured in font_, the font they have just been given.
    PlaceControl(control, ScaledRect(designed, dpi), layout.kind == ControlKind::Label, font_);
  }
  ::InvalidateRect(window_, nullptr, TRUE);
}

void VelmaranWindow::Show(int showCommand) {
  ::ShowWindow(window_, showCommand);
  ::UpdateWindow(window_);
  // Posted, so that Activated runs from the message loop after the window is shown, not inside
  // Show.
  Post([this] { controller_->Activated(); });
}

int VelmaranWindow::RunMessageLoop() {
  MSG message;
  // Only a positive result continues the loop, so both WM_QUIT (0) and an error (-1) end it.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The tab key moves between the controls as in a dialog.
    if (window_ != nullptr && ::IsDialogMessageW(window_, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  const int status = static_cast<int>(message.wParam);
  // PostQuitMessage(0) leaves wParam at 0, so the controller's status decides; any nonzero quit
  // code takes precedence.
  return status != 0 ? status : controller_->ExitStatus();
}

LRESULT CALLBACK VelmaranWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the create parameters. Messages that arrive before it find no object and
  // go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<VelmaranWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set here because CreateWindowExW has not returned yet, and HandleMessage already uses
    // window_.
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<VelmaranWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT VelmaranWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Only button clicks are acted on; edit-box notifications are dropped.
      if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      // Handled after the activation, outside of it: the run may show a message box.
      if (LOWORD(wParam) != WA_INACTIVE) Post([this] { controller_->Activated(); });
      return ::DefWindowProcW(window_, message, wParam, lParam);
    case kTasksPosted: RunPostedTasks(); return 0;
    case WM_CLOSE:
      // While a run works the controller asks whether to stop it, and closes once it has.
      if (controller_ == nullptr || controller_->MayClose()) ::DestroyWindow(window_);
      return 0;
    case WM_DROPFILES: OnDroppedFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    // This is the window's last message. The object is detached so that no later call reaches it,
    // and window_ becomes null for the destructor.
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      return 0;
    case WM_SETCURSOR:
      // While busy, the wait cursor replaces the class cursor everywhere over the window.
      if (busy_) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      return ::DefWindowProcW(window_, message, wParam, lParam);
    case WM_CTLCOLORSTATIC: {
      // Labels on the window's button-face colour.
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      // The brush returned is a system colour brush and is not deleted.
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DPICHANGED: {
      // lParam points to the rectangle Windows suggests. Applying it first moves the window;
      // ApplyDpi then sets the exact outer size for the new dpi.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      // HIWORD is the vertical dpi, which equals the horizontal one for monitor scaling.
      ApplyDpi(HIWORD(wParam));
      return 0;
    }
    default: return ::DefWindowProcW(window_, message, wParam, lParam);
  }
}

void VelmaranWindow::OnCommand(int controlId) {
  // Each control id matches at most one of these tests, since every FormControl has its own id.
  if (controlId == ControlId(FormControl::HeaderBrowseButton)) controller_->BrowseHeaderFile();
  if (controlId == ControlId(FormControl::WorkspaceBrowseButton)) controller_->BrowseWorkspaceFile();
  if (controlId == ControlId(FormControl::RunButton)) controller_->Execute();
  if (controlId == ControlId(FormControl::QuitButton)) controller_->Quit();
  if (controlId == ControlId(FormControl::CompareButton)) controller_->Compare();
  if (controlId == ControlId(FormControl::OpenFolderButton)) controller_->OpenOutputFolder();
  if (controlId == ControlId(FormControl::OpenReportButton)) controller_->OpenCheckReport();
  if (controlId == ControlId(FormControl::CloseButton)) controller_->CloseAfterResult();
}

void VelmaranWindow::OnDroppedFiles(HDROP drop) {
  // The first file dropped; the others are not header files of the same run.
  const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
  // length + 1 leaves room for the terminator DragQueryFileW writes; the string is cut back to
  // length once the copy has returned that count.
  std::wstring name(length + 1, L'\0');
  if (length > 0 && ::DragQueryFileW(drop, 0, name.data(), length + 1) == length) {
    name.resize(length);
    controller_->TakeHeaderFile(Utf8(name));
  }
  ::DragFinish(drop);
}

void VelmaranWindow::RunPostedTasks() {
  // One at a time, so that a task that waits (a message box) lets the later
  // ones run in their order meanwhile.
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(tasksMutex_);
      // The lock is held only while one task is taken, so a task may itself call Post, which takes
      // the same mutex.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs with the lock released; a task posted while it runs is taken by this loop or by a
    // nested call.
    task();
  }
}

std::string VelmaranWindow::HeaderName() const { return WindowTextUtf8(Control(FormControl::HeaderName)); }

std::string VelmaranWindow::WorkspaceName() const {
  return WindowTextUtf8(Control(FormControl::WorkspaceName));
}

void VelmaranWindow::SetHeaderName(std::string_view name) {
  ::SetWindowTextW(Control(FormControl::HeaderName), Wide(name).c_str());
}

void VelmaranWindow::SetWorkspaceName(std::string_view name) {
  ::SetWindowTextW(Control(FormControl::WorkspaceName), Wide(name).c_str());
}

std::optional<std::string> VelmaranWindow::ChooseFileToOpen(const window::FileFilter& filter) {
  return win::ChooseFileToOpen(window_, filter);
}

std::optional<std::string> VelmaranWindow::ChooseFileToSave(const window::FileFilter& filter) {
  return win::ChooseFileToSave(window_, filter);
}

std::optional<window::ComparisonChoice> VelmaranWindow::ChooseComparison(
    const window::ComparisonChoice& shown) {
  // Passes the current dpi and font so the comparison form matches the main window.
  return ShowComparisonForm(instance_, window_, dpi_, font_, shown);
}

void VelmaranWindow::SetEnabled(FormControl control, bool enabled) {
  ::EnableWindow(Control(control), enabled);
}

void VelmaranWindow::SetButtonCaption(FormControl control, std::string_view caption) {
  ::SetWindowTextW(Control(control), Wide(caption).c_str());
}

void VelmaranWindow::SetLogReadOnly(bool readOnly) {
  ::SendMessageW(Control(FormControl::Log), EM_SETREADONLY, readOnly, 0);
}

void VelmaranWindow::ShowRunPanel(const window::FormRect& place) {
  // Stored in form pixels so that ApplyDpi can scale the place again at another dpi.
  panelPlace_ = place;
  const RECT scaled = ScaledRect(place, dpi_);
  ::SetWindowPos(Control(FormControl::RunPanel), HWND_TOP, scaled.left, scaled.top,
                 scaled.right - scaled.left, scaled.bottom - scaled.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void VelmaranWindow::HideRunPanel() { ::ShowWindow(Control(FormControl::RunPanel), SW_HIDE); }

void VelmaranWindow::SetCaption(std::string_view caption) {
  ::SetWindowTextW(window_, Wide(caption).c_str());
}

void VelmaranWindow::ClearLog() { ::SetWindowTextW(Control(FormControl::Log), L""); }

void VelmaranWindow::ReplaceFirstLogLine(std::string_view line) {
  HWND log = Control(FormControl::Log);
  // With wParam 0, EM_LINELENGTH gives the length of the line holding character 0, not counting
  // its line break, so the selection covers only the first line's text.
  const LRESULT firstLineLength = ::SendMessageW(log, EM_LINELENGTH, 0, 0);
  ::SendMessageW(log, EM_SETSEL, 0, firstLineLength);
  ::SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Wide(line).c_str()));
}

void VelmaranWindow::AddLogLine(std::string_view line) {
  HWND log = Control(FormControl::Log);
  // An empty selection at the end makes EM_REPLACESEL append the text.
  const int end = ::GetWindowTextLengthW(log);
  ::SendMessageW(log, EM_SETSEL, end, end);
  // The first line of an empty log has no line break before it.
  const std::wstring text = (end == 0 ? L"" : L"\r\n") + Wide(line);
  ::SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  ::SendMessageW(log, EM_SCROLLCARET, 0, 0);
}

void VelmaranWindow::SetBusyCursor(bool busy) {
  // WM_SETCURSOR reads busy_ later; SetCursor changes the cursor now, without waiting for the
  // mouse to move.
  busy_ = busy;
  ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void VelmaranWindow::ShowMessage(std::string_view message) {
  ::MessageBoxW(window_, Wide(message).c_str(), Wide(window::kMessageTitle).c_str(), MB_OK | MB_ICONERROR);
}

bool VelmaranWindow::AskYesNo(std::string_view question) {
  // MB_DEFBUTTON2 makes No the default, so pressing Enter declines.
  return ::MessageBoxW(window_, Wide(question).c_str(), Wide(window::kMessageTitle).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void VelmaranWindow::ShowResultButtons(bool shown) {
  resultShown_ = shown;
  for (FormControl control : window::kResultButtons)
    ::ShowWindow(Control(control), shown ? SW_SHOW : SW_HIDE);
  // The log shrinks to its result place while the buttons show and goes back to its table place
  // when they hide.
  const RECT place =
      ScaledRect(shown ? window::ResultLogPlace() : window::LayoutOf(FormControl::Log).place, dpi_);
  ::SetWindowPos(Control(FormControl::Log), nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // With focus on the close button, pressing Enter closes after a result.
  if (shown) ::SetFocus(Control(FormControl::CloseButton));
}

void VelmaranWindow::OpenWithDesktop(const std::string& utf8Path) {
  ::ShellExecuteW(window_, L"open", Wide(utf8Path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// RDW_UPDATENOW paints pending invalid areas of the window and its children at once, without
// returning to the message loop.
void VelmaranWindow::Repaint() { ::RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// Posted, so that WM_CLOSE and its MayClose check run after the current handler has returned.
void VelmaranWindow::Close() { ::PostMessageW(window_, WM_CLOSE, 0, 0); }

void VelmaranWindow::Post(std::function<void()> task) {
  {
    std::lock_guard lock(tasksMutex_);
    // May be called from the run's worker thread; the queue is shared with RunPostedTasks under
    // tasksMutex_.
    tasks_.push_back(std::move(task));
  }
  ::PostMessageW(window_, kTasksPosted, 0, 0);
}

}  // namespace velmaran::win

/*
 * Shows a modal form for naming the files to compare and returns the names typed when the form is
 * accepted, or nullopt on cancel, close, quit or failure to create it. ShowComparisonForm
 * registers the window class and creates the form with a pointer to a FormState, which FormProc
 * keeps in the window's user data. It then builds the controls from the shared layout, fills the
 * name boxes and runs its own message loop, with the owner disabled, until OnCommand or WM_CLOSE
 * sets done. The names are read from the boxes only at the moment the form is accepted.
 */
#include "win/comparison_form.h"

#include <array>

#include "win/control_ids.h"
#include "win/dpi.h"
#include "win/file_dialogs.h"
#include "win/wide_text.h"

namespace velmaran::win {
namespace {

using window::ComparisonControl;
using window::ControlKind;

// A popup with caption and close box; together with the dialog frame below it looks like a dialog
// without a dialog template.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExtendedStyle = WS_EX_DLGMODALFRAME;

// The form while it is shown.
struct FormState {
  // done ends the loop in ShowComparisonForm; choice stays empty unless the form is accepted,
  // which is how cancel is told apart.
  HWND form = nullptr;
  bool done = false;
  std::optional<window::ComparisonChoice> choice;
};

HWND ControlOf(HWND form, ComparisonControl control) { return ::GetDlgItem(form, ControlId(control)); }

// Layout entries for which NameOf gives no field, such as labels and buttons, are skipped.
window::ComparisonChoice ChoiceOf(HWND form) {
  window::ComparisonChoice choice;
  for (const window::ComparisonControlLayout& layout : window::ComparisonFormControls()) {
    if (std::string* name = window::NameOf(choice, layout.control))
      *name = WindowTextUtf8(ControlOf(form, layout.control));
  }
  return choice;
}

void OnCommand(FormState& state, int id) {
  // IDOK and IDCANCEL cover Enter and Esc, which IsDialogMessageW turns into commands.
  if (id == IDOK || id == ControlId(ComparisonControl::CompareButton)) {
    state.choice = ChoiceOf(state.form);
    state.done = true;
    return;
  }
  if (id == IDCANCEL || id == ControlId(ComparisonControl::CancelButton)) {
    state.done = true;
    return;
  }
  // A browse button puts the chosen file into its name box; a cancelled file dialog leaves the box
  // unchanged.
  for (const window::ComparisonBrowse& browse : window::ComparisonBrowses()) {
    if (id != ControlId(browse.button)) continue;
    const std::optional<std::string> file = browse.saveDialog ? ChooseFileToSave(state.form, browse.filter)
                                                              : ChooseFileToOpen(state.form, browse.filter);
    if (file) ::SetWindowTextW(ControlOf(state.form, browse.nameBox), Wide(*file).c_str());
  }
}

LRESULT CALLBACK FormProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
  // The FormState pointer is stored at WM_NCCREATE, before other handlers read it; any message
  // that comes earlier sees null, hence the checks below.
  if (message == WM_NCCREATE) {
    ::SetWindowLongPtrW(form, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* state = reinterpret_cast<FormState*>(::GetWindowLongPtrW(form, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      // Only button clicks are acted on; other notifications from the controls are dropped.
      if (state != nullptr && HIWORD(wParam) == BN_CLICKED) OnCommand(*state, LOWORD(wParam));
      return 0;
    // The close box ends the loop like cancel, leaving choice empty; the window is destroyed by
    // ShowComparisonForm, not by DefWindowProc.
    case WM_CLOSE:
      if (state != nullptr) state->done = true;
      return 0;
    case WM_CTLCOLORSTATIC: {
      // Labels on the form's button-face colour.
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    // The pointer is cleared because the state lives on ShowComparisonForm's stack.
    case WM_NCDESTROY: ::SetWindowLongPtrW(form, GWLP_USERDATA, 0); break;
    default: break;
  }
  return ::DefWindowProcW(form, message, wParam, lParam);
}

void RegisterFormClass(HINSTANCE instance) {
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  formClass.lpfnWndProc = FormProc;
  formClass.hInstance = instance;
  formClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one, as a window class expects for a system-colour background.
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.lpszClassName = kComparisonFormClassName;
  // Registering again fails harmlessly: the class is the same.
  ::RegisterClassExW(&formClass);
}

// Each control is created at zero size, given the shared font, then positioned by PlaceControl
// from its layout rectangle scaled to dpi.
void CreateControls(HINSTANCE instance, HWND form, UINT dpi, HFONT font) {
  for (const window::ComparisonControlLayout& layout : window::ComparisonFormControls()) {
    const wchar_t* className = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    DWORD extendedStyle = 0;
    if (layout.kind == ControlKind::Label) {
      className = L"STATIC";
      style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    } else if (layout.kind == ControlKind::NameBox) {
      className = L"EDIT";
      style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
      extendedStyle = WS_EX_CLIENTEDGE;
    } else if (layout.control == ComparisonControl::CompareButton) {
      style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    }
    HWND control = ::CreateWindowExW(
        extendedStyle, className, Wide(layout.caption).c_str(), style, 0, 0, 0, 0, form,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(layout.control))), instance, nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    PlaceControl(control, ScaledRect(layout.place, dpi), layout.kind == ControlKind::Label, font);
  }
}

}  // namespace

std::optional<window::ComparisonChoice> ShowComparisonForm(HINSTANCE instance, HWND owner, UINT dpi,
                                                           HFONT font,
                                                           const window::ComparisonChoice& shown) {
  RegisterFormClass(instance);
  FormState state;
  // Over the owner, offset as a dialog of it would be.
  RECT ownerPlace{};
  ::GetWindowRect(owner, &ownerPlace);
  // The window size that gives the layout's client area for this style at this dpi.
  const SIZE outer = OuterSize(kFormStyle, kFormExtendedStyle, dpi,
                               {window::kComparisonClientWidth, window::kComparisonClientHeight});
  state.form = ::CreateWindowExW(kFormExtendedStyle, kComparisonFormClassName,
                                 Wide(window::kComparisonFormCaption).c_str(), kFormStyle,
                                 ownerPlace.left + Scaled(24, dpi), ownerPlace.top + Scaled(48, dpi),
                                 outer.cx, outer.cy, owner, nullptr, instance, &state);
  // Without a form nothing has been disabled, and the caller gets no choice.
  if (state.form == nullptr) return std::nullopt;
  CreateControls(instance, state.form, dpi, font);
  window::ComparisonChoice names = shown;
  for (const window::ComparisonControlLayout& layout : window::ComparisonFormControls()) {
    if (const std::string* name = window::NameOf(names, layout.control))
      ::SetWindowTextW(ControlOf(state.form, layout.control), Wide(*name).c_str());
  }

  ::EnableWindow(owner, FALSE);
  ::ShowWindow(state.form, SW_SHOWNORMAL);
  ::SetFocus(ControlOf(state.form, ComparisonControl::OldName));
  MSG message;
  bool quit = false;
  while (!state.done) {
    // Zero means WM_QUIT and below zero an error; both end the loop as a quit.
    if (::GetMessageW(&message, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // The tab key, Enter and Esc as in a dialog.
    if (::IsDialogMessageW(state.form, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // The owner first, so that it is the one activated when the form goes.
  ::EnableWindow(owner, TRUE);
  ::DestroyWindow(state.form);
  // The program's own loop ends on the quit that ended this one.
  if (quit) ::PostQuitMessage(static_cast<int>(message.wParam));
  // Empty unless the form was accepted.
  return state.choice;
}

}  // namespace velmaran::win

/*
 * Draws the run panel itself. Its window procedure paints a filled, bevelled rectangle with the
 * window text centred on one line. The font handed over with WM_SETFONT is kept in the window's
 * user data, where both Paint and WM_GETFONT read it. Setting new text invalidates the panel, so
 * it repaints at once, and RegisterRunPanelClass binds this procedure to the class name.
 */
#include "win/run_panel.h"

#include <vector>

#include "window/form_layout.h"

namespace velmaran::win {
namespace {

COLORREF ToColorRef(window::FormColour colour) { return RGB(colour.red, colour.green, colour.blue); }

void Paint(HWND panel) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(panel, &paint);
  RECT area;
  ::GetClientRect(panel, &area);
  // The brush is created and deleted within each paint, so no brush outlives the call.
  HBRUSH background = ::CreateSolidBrush(ToColorRef(window::kPanelColour));
  ::FillRect(dc, &area, background);
  ::DeleteObject(background);
  ::DrawEdge(dc, &area, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);

  // Sized for the text plus its terminator; the count actually copied is passed to DrawTextW.
  std::vector<wchar_t> caption(static_cast<size_t>(::GetWindowTextLengthW(panel)) + 1, L'\0');
  const int length = ::GetWindowTextW(panel, caption.data(), static_cast<int>(caption.size()));
  auto font = reinterpret_cast<HFONT>(::GetWindowLongPtrW(panel, GWLP_USERDATA));
  // With no font stored, the DC's default font draws the caption, and the old font is restored
  // only when one was selected here.
  HGDIOBJ previousFont = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ToColorRef(window::kPanelTextColour));
  ::DrawTextW(dc, caption.data(), length, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (previousFont != nullptr) ::SelectObject(dc, previousFont);
  ::EndPaint(panel, &paint);
}

LRESULT CALLBACK RunPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(panel); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills every pixel
    case WM_SETFONT:
      ::SetWindowLongPtrW(panel, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      // LOWORD(lParam) is WM_SETFONT's redraw flag. ApplyDpi sends FALSE and invalidates the whole
      // window once afterwards.
      if (LOWORD(lParam) != 0) ::InvalidateRect(panel, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return ::GetWindowLongPtrW(panel, GWLP_USERDATA);
    case WM_SETTEXT: {
      // The default procedure stores the text; the panel must then invalidate itself, because only
      // Paint draws the caption.
      LRESULT result = ::DefWindowProcW(panel, message, wParam, lParam);
      ::InvalidateRect(panel, nullptr, TRUE);
      return result;
    }
    default: return ::DefWindowProcW(panel, message, wParam, lParam);
  }
}

}  // namespace

void RegisterRunPanelClass(HINSTANCE instance) {
  WNDCLASSEXW panelClass{};
  panelClass.cbSize = sizeof panelClass;
  panelClass.lpfnWndProc = RunPanelProc;
  panelClass.hInstance = instance;
  panelClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  panelClass.lpszClassName = kRunPanelClassName;
  // A second registration in one process fails harmlessly.
  ::RegisterClassExW(&panelClass);
}

}  // namespace velmaran::win

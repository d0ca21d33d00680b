/*
 * Converts the form's 96-dpi design pixels into window pixels. WindowDpi finds the scale, and
 * Scaled and ScaledRect multiply by dpi/96. OuterSize grows a scaled client size into the window's
 * outer size, and PlaceControl moves a control there, widening a label to fit its text. Functions
 * exported only by newer user32 builds are looked up by name once, held in function-local statics,
 * and older calls take over when they are absent.
 */
#include "win/dpi.h"

#include <algorithm>

#include "win/wide_text.h"

namespace velmaran::win {
namespace {

// Functions of Windows 10 (1607) and later, looked up so that the program
// still starts on older systems.
template <typename Function>
Function User32Function(const char* name) {
  // Returns nullptr when either the module or the export is missing; each caller then falls back
  // to an older call.
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  return user32 == nullptr
             ? nullptr
             : reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

}  // namespace

UINT WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    // A result of 0, which is what an invalid window gives, falls through to the screen's dpi.
    if (UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  // If the device reports no positive value, the design dpi of 96 is used.
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

// MulDiv rounds to the nearest value: 10 form pixels at 144 dpi give 10*144/96 = 15, and at 120
// dpi the result 12.5 rounds to 13.
int Scaled(int formPixels, UINT dpi) { return ::MulDiv(formPixels, static_cast<int>(dpi), kDesignDpi); }

RECT ScaledRect(const window::FormRect& place, UINT dpi) {
  const int left = Scaled(place.left, dpi);
  const int top = Scaled(place.top, dpi);
  // Width and height are scaled separately from the corner, so the right and bottom edges are the
  // scaled corner plus the scaled size.
  return {left, top, left + Scaled(place.width, dpi), top + Scaled(place.height, dpi)};
}

SIZE OuterSize(DWORD style, DWORD extendedStyle, UINT dpi, SIZE client) {
  using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, Scaled(client.cx, dpi), Scaled(client.cy, dpi)};
  // The older call takes frame sizes at the system dpi, not at the dpi given.
  if (adjustForDpi == nullptr || !adjustForDpi(&rect, style, FALSE, extendedStyle, dpi)) {
    ::AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
  }
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void PlaceControl(HWND control, RECT place, bool isLabel, HFONT font) {
  if (isLabel) {
    const SIZE text = TextSize(control, font);
    // This only grows the place, so a label never becomes smaller than its designed place.
    place.right = std::max(place.right, place.left + text.cx);
    place.bottom = std::max(place.bottom, place.top + text.cy);
  }
  ::SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace velmaran::win

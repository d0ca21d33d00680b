#pragma once
// The form's pixels at the dots per inch of the monitor the window is on: the
// form is designed at 96; the program declares itself aware of each
// monitor's scale (its manifest), so Windows does not stretch its pixels.
#include "win/windows_api.h"
#include "window/form_layout.h"

namespace velmaran::win {

inline constexpr UINT kDesignDpi = 96;

// The window's dots per inch (Windows 10 and later); else the screen's.
UINT WindowDpi(HWND window);

int Scaled(int formPixels, UINT dpi);
RECT ScaledRect(const window::FormRect& place, UINT dpi);

// Puts a control at its place (window pixels). A label is as big as its text
// in the font, at least as designed: the font found may be wider, or taller
// (a font standing in for the designed one has room for accents above and
// descenders below), and a label cut short loses the lower edge of its
// characters.
void PlaceControl(HWND control, RECT place, bool isLabel, HFONT font);

// The outer size of a window of the style whose client area is the form's
// (or the size given, in form pixels) at the dpi.
SIZE OuterSize(DWORD style, DWORD extendedStyle, UINT dpi,
               SIZE client = {window::kClientWidth, window::kClientHeight});

}  // namespace velmaran::win

#pragma once
// The teal panel with a centred white caption, a lowered outer and a raised
// inner bevel: a window class of its own, drawn by the program.
#include "win/windows_api.h"

namespace velmaran::win {

inline constexpr wchar_t kRunPanelClassName[] = L"VelmaranRunPanel";

// Registers the class once per process; the panel's caption is its window
// text, its font the one given with WM_SETFONT.
void RegisterRunPanelClass(HINSTANCE instance);

}  // namespace velmaran::win

#pragma once
// The comparison form (window/comparison_form.h) with the Win32 API: a window
// of its own class, modal over the program's window, built from the shared
// table at the window's scale and in its font.
#include <optional>

#include "win/windows_api.h"
#include "window/comparison_form.h"

namespace velmaran::win {

// Shows the form over the owner, its boxes filled with the names given, and
// waits: the names once 比較 (or Enter) was pressed, nullopt after キャンセル,
// Esc or the close box. The owner is disabled meanwhile; messages of the
// program's other windows go on being handled.
std::optional<window::ComparisonChoice> ShowComparisonForm(HINSTANCE instance, HWND owner, UINT dpi,
                                                           HFONT font, const window::ComparisonChoice& shown);

}  // namespace velmaran::win

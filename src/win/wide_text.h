#pragma once
// Text between the window's logic (UTF-8) and the Windows API (UTF-16).
#include <string>
#include <string_view>

#include "win/windows_api.h"

namespace velmaran::win {

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring Wide(std::string_view utf8);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view wide);

// The text of a window (a control's contents, a window's caption), UTF-8.
std::string WindowTextUtf8(HWND window);

// The size of a control's text in the font: the height is the font's cell,
// with the part below the baseline.
SIZE TextSize(HWND control, HFONT font);

}  // namespace velmaran::win

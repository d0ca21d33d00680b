#pragma once
// The child window identifiers of the form's controls, by which the window
// tells them apart and a test program finds them (GetDlgItem).
#include "window/comparison_form.h"
#include "window/form_layout.h"

namespace velmaran::win {

// The class of the main window, by which a test program finds it.
inline constexpr wchar_t kWindowClassName[] = L"Velmaran";

constexpr int ControlId(window::FormControl control) { return 100 + static_cast<int>(control); }

// The comparison form's class, and its controls' identifiers.
inline constexpr wchar_t kComparisonFormClassName[] = L"VelmaranCompareForm";

constexpr int ControlId(window::ComparisonControl control) { return 200 + static_cast<int>(control); }

}  // namespace velmaran::win

#pragma once
// <windows.h> as the window uses it: without the rarely used parts and
// without the min and max macros that clash with the standard library; with
// the common controls and dialogs; UTF-16 throughout.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// The UTF-16 forms of the macros that name resources (IDC_ARROW, ...).
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
// After <windows.h>, which they need.
#include <commctrl.h>
#include <commdlg.h>

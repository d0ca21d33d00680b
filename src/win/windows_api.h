#pragma once
// <windows.h> as the window uses it: as the platform layer includes it, with
// the UTF-16 forms of the macros that name resources (IDC_ARROW, ...), and
// with the common controls and dialogs and the shell (drops, opening files).
#ifndef UNICODE
#define UNICODE
#endif
#include "platform/windows/windows_api.h"
// After <windows.h>, which they need.
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

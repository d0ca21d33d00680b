#pragma once
// <windows.h> as the Windows implementation uses it: without the rarely used
// parts and without the min and max macros that clash with the standard library.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After <windows.h>, which it needs: CommandLineToArgvW.
#include <shellapi.h>

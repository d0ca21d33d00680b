/*
 * Converts between UTF-8 and Windows' UTF-16 text, each in two passes: the first measures the
 * output length, the second converts into a string of exactly that size. The other two functions
 * build on these conversions to read a window's text and to measure it in a given font.
 */
#include "win/wide_text.h"

#include <vector>

namespace velmaran::win {

// Without MB_ERR_INVALID_CHARS and WC_ERR_INVALID_CHARS both conversions put
// U+FFFD where the text is not valid.
std::wstring Wide(std::string_view utf8) {
  // Lengths are passed explicitly, so the input needs no terminating NUL and none is counted;
  // empty input gives an empty string.
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
                    L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  const int size = static_cast<int>(wide.size());
  std::string utf8(
      static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
      '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                        nullptr);
  return utf8;
}

std::string WindowTextUtf8(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  // copied can be less than length, which may overstate the text; a failed call returns 0 and
  // gives an empty string.
  const int copied = ::GetWindowTextW(window, text.data(), length + 1);
  return Utf8(std::wstring_view(text.data(), static_cast<size_t>(copied > 0 ? copied : 0)));
}

SIZE TextSize(HWND control, HFONT font) {
  const std::wstring text = Wide(WindowTextUtf8(control));
  HDC dc = ::GetDC(control);
  // The font is selected into the control's DC only for the measurement, and the DC's previous
  // object is restored afterwards.
  HGDIOBJ previous = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, previous);
  ::ReleaseDC(control, dc);
  return size;
}

}  // namespace velmaran::win

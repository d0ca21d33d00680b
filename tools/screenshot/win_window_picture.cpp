// velmaran-window-picture: the picture of velmaran.exe for the documentation,
// taken under Windows (wine on a virtual display: tools/take-screenshots).
//
//   velmaran-window-picture NAMED.bmp [RESULT.bmp]
//
// starts the velmaran.exe beside it in a folder of its own, types two names
// of a sample district into it, and writes the window as it shows on the
// screen, its frame and caption with it, as a 24-bit BMP file. With RESULT,
// it then converts the sample district with 実行 in a second window and
// writes that window once the run's summary and buttons show.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/command_line.h"
#include "win/wide_text.h"
#include "win/windows_api.h"
#include "window/form_layout.h"
#include "window_program.h"

namespace {

namespace fs = std::filesystem;

// The screen's pixels under the rectangle, bottom-up rows of blue, green, red.
bool WriteScreenBmp(const RECT& area, const fs::path& file) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  ::SelectObject(memory, previous);

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const int stride = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
  const int rows = ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  if (rows != height) return false;

  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 0x4D42;  // "BM"
  fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
  fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(out);
}

// Starts the program in the folder, types the names, writes the picture and closes it.
bool TakePicture(const fs::path& program, const fs::path& folder, const fs::path& output) {
  velmaran::testing::WindowProgram window(program, folder, L"");
  HWND shown = window.MainWindow();
  if (shown == nullptr) {
    std::fputs("velmaran-window-picture: the window did not show\n", stderr);
    return false;
  }
  using velmaran::window::FormControl;
  window.SetText(FormControl::HeaderName, "C:\\Users\\tanaka\\地籍調査\\MIHON.hed");
  window.SetText(FormControl::WorkspaceName, "C:\\Users\\tanaka\\地籍調査\\MapInfo\\MIHON.wor");
  // Drawn through, with nothing else to do.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  RECT area{};
  ::GetWindowRect(shown, &area);
  const bool written = WriteScreenBmp(area, output);
  ::PostMessageW(shown, WM_CLOSE, 0, 0);
  window.WaitForExit();
  if (!written) std::fputs("velmaran-window-picture: cannot write the picture\n", stderr);
  return written;
}

// Converts the sample district with 実行 and writes the window showing the
// run's result.
bool TakeResultPicture(const fs::path& program, const fs::path& folder, const fs::path& output) {
  const fs::path district = folder / L"地籍調査";
  fs::create_directories(district);
  velmaran::testing::CopySample(district, L"MIHON");
  velmaran::testing::WindowProgram window(program, district, L"");
  HWND shown = window.MainWindow();
  if (shown == nullptr) {
    std::fputs("velmaran-window-picture: the window did not show\n", stderr);
    return false;
  }
  using velmaran::window::FormControl;
  window.SetText(FormControl::HeaderName, "MIHON.hed");
  window.SetText(FormControl::WorkspaceName, "MIHON.wor");
  window.Click(FormControl::RunButton);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!::IsWindowVisible(window.Control(FormControl::CloseButton))) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fputs("velmaran-window-picture: the run showed no result\n", stderr);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  RECT area{};
  ::GetWindowRect(shown, &area);
  const bool written = WriteScreenBmp(area, output);
  ::PostMessageW(shown, WM_CLOSE, 0, 0);
  window.WaitForExit();
  if (!written) std::fputs("velmaran-window-picture: cannot write the picture\n", stderr);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = velmaran::platform::CommandLineArguments(argc, argv);
  if (arguments.size() != 1 && arguments.size() != 2) {
    std::fputs("Usage: velmaran-window-picture NAMED.bmp [RESULT.bmp]\n", stderr);
    return 2;
  }
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  // A folder of its own, so that the window's settings file is written there.
  const fs::path folder =
      fs::temp_directory_path() / (L"velmaran-window-picture-" + std::to_wstring(::GetCurrentProcessId()));
  fs::create_directories(folder);
  const fs::path program = folder / L"velmaran.exe";
  fs::copy_file(fs::path(self).parent_path() / L"velmaran.exe", program,
                fs::copy_options::overwrite_existing);
  bool taken = TakePicture(program, folder, velmaran::win::Wide(arguments[0]));
  if (taken && arguments.size() == 2)
    taken = TakeResultPicture(program, folder, velmaran::win::Wide(arguments[1]));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return taken ? 0 : 1;
}

// velmaran.exe driven from another program under Windows (wine in CI): the
// form as drawn, a run started with 実行 and with -M, and failed runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "win/control_ids.h"
#include "window/comparison_form.h"
#include "window/form_layout.h"
#include "window_program.h"

namespace velmaran::testing {
namespace {

namespace fs = std::filesystem;
using window::FormControl;

const fs::path& WindowExe() {
  static const fs::path program = BuiltProgram(VELMARAN_WINDOW_PATH);
  return program;
}

// The program in a folder of its own, so that its settings file velmaran.Ini
// is written there and nowhere else.
struct Installed {
  Installed() {
    fs::create_directories(folder.Path() / L"program");
    fs::copy_file(WindowExe(), exe);
  }
  fs::path Settings() const { return folder.Path() / L"program" / L"velmaran.Ini"; }

  TempDir folder;
  fs::path exe = folder.Path() / L"program" / L"velmaran.exe";
};

std::string NamesSettings(const std::string& header, const std::string& workspace) {
  return toolkit::Sjis("[ファイル]\r\n地籍フォーマット２０００名=" + header +
                       "\r\nＭａｐＩｎｆｏワーク名=" + workspace + "\r\n");
}

// What the command line writes for the same names: the sample district as
// <district>/<base>.* in a folder of its own, converted there.
std::map<std::wstring, std::string> CommandLineOutput(const fs::path& folder, const fs::path& district,
                                                      const fs::path& base, const std::string& header,
                                                      const std::string& workspace) {
  fs::create_directories(folder / district);
  CopySample(folder / district, base);
  const ProcessResult result = RunProgram(VELMARAN_CONVERT_PATH, {"-q", header, workspace}, Utf8Name(folder));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  return FilesBelow(folder);
}

// The size of a text in the form's font as this process finds it (the
// window's own font is a handle of its process), at 96 dots per inch.
SIZE TextSizeInFormFont(const std::string& utf8) {
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  const std::string family(window::kFontFamily);
  std::wstring face(family.size(), L'\0');
  face.resize(
      static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, family.data(), static_cast<int>(family.size()),
                                                face.data(), static_cast<int>(face.size()))));
  HFONT font = ::CreateFontW(-window::kFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ previous = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), length, &size);
  ::SelectObject(dc, previous);
  ::ReleaseDC(nullptr, dc);
  ::DeleteObject(font);
  return size;
}

TEST(WinWindowTest, FormHasItsControlsPlacesCaptionsAndTabOrder) {
  Installed installed;
  WindowProgram program(installed.exe, installed.folder.Path(), L"");
  HWND main = program.MainWindow();
  ASSERT_NE(main, nullptr);

  EXPECT_EQ(program.Text(main), window::kFormCaption);
  RECT outer{};
  ::GetWindowRect(main, &outer);
  EXPECT_EQ(outer.left, window::kFormLeft);
  EXPECT_EQ(outer.top, window::kFormTop);
  RECT client{};
  ::GetClientRect(main, &client);
  EXPECT_EQ(client.right, window::kClientWidth);
  EXPECT_EQ(client.bottom, window::kClientHeight);
  const LONG style = ::GetWindowLongW(main, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);

  for (const window::ControlLayout& layout : window::FormControls()) {
    SCOPED_TRACE(std::string(layout.objectName));
    HWND control = program.Control(layout.control);
    ASSERT_NE(control, nullptr);
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, layout.place.left);
    EXPECT_EQ(place.top, layout.place.top);
    // A label grows to its text when the font found is wider or taller than
    // the designed one: no character loses its lower edge.
    if (layout.kind == window::ControlKind::Label) {
      const SIZE text = TextSizeInFormFont(program.Text(control));
      EXPECT_GE(place.right - place.left, std::max<LONG>(layout.place.width, text.cx));
      EXPECT_GE(place.bottom - place.top, std::max<LONG>(layout.place.height, text.cy));
    } else {
      EXPECT_EQ(place.right - place.left, layout.place.width);
      EXPECT_EQ(place.bottom - place.top, layout.place.height);
    }
    if (!layout.caption.empty()) {
      EXPECT_EQ(program.Text(control), layout.caption);
    }
    EXPECT_EQ(::IsWindowVisible(control) != FALSE, window::ShownAtStart(layout.control));
  }
  EXPECT_EQ(program.LogLines(), std::vector<std::string>{""});

  // The tab key: the names, the buttons, the log.
  std::vector<int> order;
  HWND first = program.Control(FormControl::HeaderName);
  HWND at = first;
  do {
    order.push_back(::GetDlgCtrlID(at));
    at = ::GetNextDlgTabItem(main, at, FALSE);
  } while (at != first && order.size() < 20);
  std::vector<int> expected;
  for (FormControl control : window::TabOrder()) {
    if (window::ShownAtStart(control)) expected.push_back(::GetDlgCtrlID(program.Control(control)));
  }
  EXPECT_EQ(order, expected);

  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// 実行 stores the names beside the program, converts as the command line
// does, and leaves the window open with the summary and the result's buttons.
TEST(WinWindowTest, ExecuteConvertsLikeTheCommandLineAndShowsTheResult) {
  Installed installed;
  const fs::path district = installed.folder.Path() / L"window";
  fs::create_directories(district);
  CopySample(district, L"MIHON");
  WindowProgram program(installed.exe, district, L"");
  ASSERT_NE(program.MainWindow(), nullptr);
  program.SetText(FormControl::HeaderName, "MIHON.hed");
  program.SetText(FormControl::WorkspaceName, "MIHON");
  program.Click(FormControl::RunButton);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!::IsWindowVisible(program.Control(FormControl::CloseButton)) &&
         std::chrono::steady_clock::now() < deadline)
    ::Sleep(50);
  ASSERT_TRUE(::IsWindowVisible(program.Control(FormControl::CloseButton)));
  const std::vector<std::string> lines = program.LogLines();
  const auto done = std::find(lines.begin(), lines.end(), "変換しました。");
  ASSERT_NE(done, lines.end());
  EXPECT_EQ(*(done - 1), "検査: エラー 6 件、警告 4 件、情報 0 件 (MIHONCheck.csv)");
  EXPECT_EQ(*(done + 1), "  ワークスペース: MIHON.wor");
  EXPECT_TRUE(::IsWindowVisible(program.Control(FormControl::OpenFolderButton)));
  EXPECT_TRUE(::IsWindowEnabled(program.Control(FormControl::RunButton)));
  program.Click(FormControl::CloseButton);
  ASSERT_EQ(program.WaitForExit(), 0u);
  EXPECT_EQ(ReadFile(installed.Settings()), NamesSettings("MIHON.hed", "MIHON"));
  const auto written = FilesBelow(district);
  EXPECT_EQ(written.count(L"MIHON.wor"), 1u);
  EXPECT_TRUE(written ==
              CommandLineOutput(installed.folder.Path() / L"command", L"", L"MIHON", "MIHON.hed", "MIHON"));
}

// A run that stops shows its message in a box titled velmaran and keeps it in
// the log; the window stays, its controls usable again.
TEST(WinWindowTest, FailedRunShowsItsMessageAndGivesTheControlsBack) {
  Installed installed;
  CopySample(installed.folder.Path(), L"D");
  WindowProgram program(installed.exe, installed.folder.Path(), L"");
  ASSERT_NE(program.MainWindow(), nullptr);
  program.SetText(FormControl::HeaderName, "D.hed");
  program.SetText(FormControl::WorkspaceName, "missing\\w.wor");
  program.Click(FormControl::RunButton);

  std::optional<MessageBoxSeen> box = program.WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->title, "velmaran");
  EXPECT_EQ(box->text.rfind("missing\\w.wor: ", 0), 0u) << box->text;
  EXPECT_EQ(program.LogLines().back(), box->text);
  program.Dismiss(*box);

  for (FormControl control : {FormControl::HeaderName, FormControl::WorkspaceName, FormControl::RunButton,
                              FormControl::QuitButton}) {
    EXPECT_TRUE(::IsWindowEnabled(program.Control(control)));
  }
  EXPECT_FALSE(program.WaitForExit(std::chrono::milliseconds(200)).has_value());
  program.Click(FormControl::QuitButton);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// -M with a settings file of Japanese names, some with the byte 0x5C as
// their second byte (表 ソ 能 予): the same files as the command line.
TEST(WinWindowTest, UnattendedRunOfJapaneseNamesConvertsLikeTheCommandLine) {
  Installed installed;
  const fs::path work = installed.folder.Path() / L"window";
  const fs::path district = work / fs::path(u8"ソ能表");
  fs::create_directories(district);
  CopySample(district, fs::path(u8"予定表"));
  WriteFile(work / L"run.ini", NamesSettings("ソ能表\\予定表.hed", "ソ能表\\能表"));
  WriteFile(installed.Settings(), NamesSettings("x.hed", "x"));

  WindowProgram program(installed.exe, work, L"-M run.ini");
  ASSERT_EQ(program.WaitForExit(), 0u);
  auto written = FilesBelow(work);
  EXPECT_EQ(written.erase(L"run.ini"), 1u);
  EXPECT_EQ(written.erase(L"run.log"), 1u);
  EXPECT_EQ(written.count(fs::path(u8"ソ能表/能表.wor").make_preferred().wstring()), 1u);
  EXPECT_TRUE(written == CommandLineOutput(installed.folder.Path() / L"command", fs::path(u8"ソ能表"),
                                           fs::path(u8"予定表"), "ソ能表\\予定表.hed", "ソ能表\\能表"));
  // The program's own settings file is not written by an unattended run.
  EXPECT_EQ(ReadFile(installed.Settings()), NamesSettings("x.hed", "x"));
}

// An unattended run that fails waits for nobody: no message box, the window
// closed, exit status 1, and the reason in the log beside its settings file.
TEST(WinWindowTest, FailedUnattendedRunEndsWithStatus1AndNoWindowLeftWaiting) {
  Installed installed;
  WriteFile(installed.folder.Path() / L"run.ini", NamesSettings("nosuch.hed", "missing\\w"));
  WindowProgram program(installed.exe, installed.folder.Path(), L"-M run.ini");
  EXPECT_EQ(program.WaitForExit(), 1u);
  const std::string log = ReadFile(installed.folder.Path() / L"run.log");
  EXPECT_NE(
      log.find(toolkit::Sjis("nosuch.hed: 地区別情報ファイルが見つかりません\r\n変換できませんでした。\r\n")),
      std::string::npos)
      << log;
}

// 比較 opens the comparison form over the window, which is disabled
// meanwhile; its 比較 compares the two deliveries in the window, writing the
// report asked for, and the result's report button opens that report.
TEST(WinWindowTest, ComparisonFormComparesTwoDeliveriesInTheWindow) {
  Installed installed;
  const fs::path work = installed.folder.Path() / L"window";
  for (const wchar_t* delivery : {L"old", L"new"}) {
    fs::create_directories(work / delivery);
    CopySample(work / delivery, L"MIHON");
  }
  WindowProgram program(installed.exe, work, L"");
  HWND main = program.MainWindow();
  ASSERT_NE(main, nullptr);
  program.Click(FormControl::CompareButton);
  HWND form = program.WaitForWindow(win::kComparisonFormClassName);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(program.Text(form), window::kComparisonFormCaption);
  EXPECT_FALSE(::IsWindowEnabled(main));
  RECT client{};
  ::GetClientRect(form, &client);
  EXPECT_EQ(client.right, window::kComparisonClientWidth);
  EXPECT_EQ(client.bottom, window::kComparisonClientHeight);
  for (const window::ComparisonControlLayout& layout : window::ComparisonFormControls()) {
    SCOPED_TRACE(std::string(layout.objectName));
    HWND control = ::GetDlgItem(form, win::ControlId(layout.control));
    ASSERT_NE(control, nullptr);
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, layout.place.left);
    EXPECT_EQ(place.top, layout.place.top);
    if (!layout.caption.empty()) {
      EXPECT_EQ(program.Text(control), layout.caption);
    }
  }
  auto formControl = [&](window::ComparisonControl control) {
    return ::GetDlgItem(form, win::ControlId(control));
  };
  program.SetText(formControl(window::ComparisonControl::OldName), "old\\MIHON.hed");
  program.SetText(formControl(window::ComparisonControl::NewName), "new\\MIHON.hed");
  program.SetText(formControl(window::ComparisonControl::ReportName), "比較.csv");
  program.Click(formControl(window::ComparisonControl::CompareButton));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!::IsWindowVisible(program.Control(FormControl::CloseButton)) &&
         std::chrono::steady_clock::now() < deadline)
    ::Sleep(50);
  ASSERT_TRUE(::IsWindowVisible(program.Control(FormControl::CloseButton)));
  EXPECT_TRUE(::IsWindowEnabled(main));
  const std::vector<std::string> lines = program.LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "比べています...");
  EXPECT_EQ(lines[1], "比べました。変更はありません。");
  EXPECT_EQ(lines.back(), "  報告書: 比較.csv");
  EXPECT_EQ(program.Text(FormControl::OpenReportButton), "比較結果を開く");
  EXPECT_TRUE(fs::exists(work / fs::path(u8"比較.csv")));
  program.Click(FormControl::CloseButton);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// velmaran.exe X.hed (a drop on the program, or an association) fills the
// names; the run waits for 実行.
TEST(WinWindowTest, HeaderFileArgumentFillsTheNames) {
  Installed installed;
  WindowProgram program(installed.exe, installed.folder.Path(), L"\"D:\\地籍\\表示.hed\"");
  ASSERT_NE(program.MainWindow(), nullptr);
  EXPECT_EQ(program.Text(FormControl::HeaderName), "D:\\地籍\\表示.hed");
  EXPECT_EQ(program.Text(FormControl::WorkspaceName), "D:\\地籍\\表示.wor");
  ::PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
}  // namespace velmaran::testing

// The window's logic over a view that records what it is told: the names,
// the settings file, the run on its worker thread, success and failure, and
// the unattended run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/conversion_run.h"
#include "app/settings.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/file_name_text.h"
#include "toolkit/interruption.h"
#include "toolkit/run_error.h"
#include "window/form_layout.h"
#include "window/start_options.h"
#include "window/window_controller.h"

namespace velmaran::window {
namespace {

using testing::CopySampleDistrict;
using testing::CrLfLines;
using testing::FilesWritten;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A window that remembers what it shows. Posted tasks wait in a queue until
// the test runs them (RunPostedUntil), as a window's thread would.
class RecordingView : public WindowView {
 public:
  std::string HeaderName() const override { return header; }
  std::string WorkspaceName() const override { return workspace; }
  void SetHeaderName(std::string_view name) override {
    header = name;
    events.push_back("header " + header);
  }
  void SetWorkspaceName(std::string_view name) override {
    workspace = name;
    events.push_back("workspace " + workspace);
  }
  std::optional<std::string> ChooseFileToOpen(const FileFilter& filter) override {
    filtersShown.push_back(std::string(filter.description) + "|" + std::string(filter.pattern));
    return openAnswer;
  }
  std::optional<std::string> ChooseFileToSave(const FileFilter& filter) override {
    filtersShown.push_back(std::string(filter.description) + "|" + std::string(filter.pattern));
    ++saveDialogsShown;
    return saveAnswer;
  }
  std::optional<ComparisonChoice> ChooseComparison(const ComparisonChoice& shown) override {
    comparisonsShown.push_back(shown);
    return comparisonAnswer;
  }
  void SetEnabled(FormControl control, bool on) override { enabled[control] = on; }
  void SetButtonCaption(FormControl control, std::string_view text) override { captions[control] = text; }
  void SetLogReadOnly(bool on) override { logReadOnly = on; }
  void ShowRunPanel(const FormRect& place) override { panel = place; }
  void HideRunPanel() override { panel.reset(); }
  void SetCaption(std::string_view text) override { caption = text; }
  void ClearLog() override { log.clear(); }
  void ReplaceFirstLogLine(std::string_view line) override {
    if (log.empty()) log.emplace_back();
    log.front() = line;
  }
  void AddLogLine(std::string_view line) override { log.emplace_back(line); }
  void AddLogWarning(std::string_view line) override {
    warnings.emplace_back(line);
    log.emplace_back(line);
  }
  void SetBusyCursor(bool on) override { busyChanges.push_back(on); }
  void ShowMessage(std::string_view message) override { messages.emplace_back(message); }
  bool AskYesNo(std::string_view question) override {
    questions.emplace_back(question);
    if (onQuestion) onQuestion();
    return answer;
  }
  void ShowResultButtons(bool shown) override { resultShown = shown; }
  void OpenWithDesktop(const std::string& path) override { opened.push_back(path); }
  void Repaint() override { events.push_back("repaint"); }
  void Close() override { closed = true; }
  void Post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_one();
  }

  // Runs posted tasks until done() holds; false when it does not within 20 s.
  bool RunPostedUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      std::unique_lock lock(mutex_);
      if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
    return true;
  }

  bool IsEnabled(FormControl control) const {
    auto found = enabled.find(control);
    return found == enabled.end() || found->second;
  }

  std::string header, workspace;
  std::optional<std::string> openAnswer, saveAnswer;
  std::vector<std::string> filtersShown;
  int saveDialogsShown = 0;
  std::vector<ComparisonChoice> comparisonsShown;
  std::optional<ComparisonChoice> comparisonAnswer;  // nullopt: the user cancels the comparison form
  std::map<FormControl, bool> enabled;
  std::map<FormControl, std::string> captions;
  bool logReadOnly = false;
  std::optional<FormRect> panel;
  std::string caption = std::string(kFormCaption);
  std::vector<std::string> log = {"design-time text"};
  std::vector<std::string> warnings;  // also in the log
  std::vector<bool> busyChanges;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool answer = true;
  std::function<void()> onQuestion;  // runs while the question is shown
  bool resultShown = false;
  std::vector<std::string> opened;
  std::vector<std::string> events;
  bool closed = false;

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

constexpr FormControl kInputs[] = {FormControl::HeaderName,         FormControl::WorkspaceName,
                                   FormControl::HeaderBrowseButton, FormControl::WorkspaceBrowseButton,
                                   FormControl::RunButton,          FormControl::QuitButton,
                                   FormControl::CompareButton};
constexpr FormControl kButtons[] = {FormControl::HeaderBrowseButton, FormControl::WorkspaceBrowseButton,
                                    FormControl::RunButton, FormControl::QuitButton,
                                    FormControl::CompareButton};

std::string NamesSettings(const std::string& header, const std::string& workspace) {
  return CrLfLines(
      {"[ファイル]", "地籍フォーマット２０００名=" + header, "ＭａｐＩｎｆｏワーク名=" + workspace});
}

// The lines of a text with CR LF line ends, without the end of the last.
std::vector<std::string> CrLfSplit(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A window over a run that records the names it was given and then does what
// the test says (nothing by default).
struct Window {
  explicit Window(const TempDir& dir, std::vector<std::string> arguments = {},
                  std::function<void(run::Session&, run::Progress&)> body = {})
      : settingsFile(dir.Name("velmaran.Ini")) {
    ControllerSetup setup;
    setup.arguments = std::move(arguments);
    setup.settingsFile = settingsFile;
    setup.run = [this, body](run::Session& session, const std::string& header, const std::string& workspace,
                             run::Progress& progress) {
      {
        std::lock_guard lock(runMutex);
        runs.push_back({header, workspace});
        settingsAtRun = ReadFileOrEmpty(settingsFile);
      }
      if (body) body(session, progress);
      return app::CheckCounts{5, 3, 0};
    };
    setup.sayError = [this](std::string_view line) { errors.emplace_back(line); };
    controller.emplace(view, std::move(setup));
    controller->Create();
  }

  static std::string ReadFileOrEmpty(const std::string& file) {
    try {
      return ReadFile(file);
    } catch (const std::runtime_error&) {
      return {};
    }
  }

  bool WaitUntilClosedOrMessage() {
    return view.RunPostedUntil([&] { return view.closed || !view.messages.empty(); });
  }
  // Until the run has ended and its end has been shown.
  bool WaitUntilRunEnds() {
    return view.RunPostedUntil([&] { return !controller->IsRunning(); });
  }
  size_t RunCount() {
    std::lock_guard lock(runMutex);
    return runs.size();
  }

  std::string settingsFile;
  RecordingView view;
  std::mutex runMutex;
  std::vector<std::pair<std::string, std::string>> runs;  // code page 932 names
  std::string settingsAtRun;
  std::vector<std::string> errors;             // said on standard error
  std::optional<WindowController> controller;  // last: waits for its run before the rest goes
};

TEST(WindowControllerTest, CreateTakesTheNamesAndStylesFromTheSettingsFile) {
  TempDir dir;
  WriteFile(dir.Path() / "velmaran.Ini", CrLfLines({"[初期化]", "標定点シンボル番号=50", "[ファイル]",
                                                    "地籍フォーマット２０００名=/データ/地区Ａ.hed",
                                                    "ＭａｐＩｎｆｏワーク名=/出力/地区Ａ.wor"}));
  int symbolNumber = 0;
  Window window(dir, {}, [&](run::Session& session, run::Progress&) {
    symbolNumber = session.styles.symbolStyles[3].symbolNumber;
  });
  EXPECT_EQ(window.view.header, "/データ/地区Ａ.hed");
  EXPECT_EQ(window.view.workspace, "/出力/地区Ａ.wor");
  EXPECT_TRUE(window.view.log.empty());

  window.controller->Execute();
  ASSERT_TRUE(window.WaitUntilRunEnds());
  EXPECT_EQ(symbolNumber, 50);
}

// While it works: every input disabled but 中断, the log read-only. Once it
// has succeeded the window stays open with the summary of what it wrote and
// the buttons of its result; the controls are back.
TEST(WindowControllerTest, ExecuteStoresTheNamesRunsShowingEachLineAndShowsTheResult) {
  TempDir dir;
  std::promise<void> goOn;
  std::shared_future<void> released = goOn.get_future().share();
  Window window(dir, {}, [&](run::Session&, run::Progress& progress) {
    progress.SetBusy(true);
    progress.ReplaceFirstLine(toolkit::UserText::FromUtf8("開始 座標領域の設定中..."));
    progress.AddLine(toolkit::UserText::FromUtf8("地区別情報ファイル変換中...."));
    progress.AddWarning(toolkit::UserText::FromUtf8("筆界点が見つからない頂点 1 件: P9（図形 1,2,35）"));
    released.wait();
    progress.AddLine(toolkit::UserText::FromUtf8("終了"));
    progress.SetBusy(false);
  });
  window.view.header = "/地籍/表示.hed";  // 表 and 示: code page 932 trail byte 0x5C in 表
  window.view.workspace = "/地籍/作業";
  window.controller->Execute();

  ASSERT_TRUE(window.view.RunPostedUntil([&] { return window.view.log.size() == 3; }));
  EXPECT_TRUE(window.controller->IsRunning());
  for (FormControl control : kInputs) {
    EXPECT_EQ(window.view.IsEnabled(control), control == FormControl::QuitButton)
        << static_cast<int>(control);
  }
  EXPECT_TRUE(window.view.logReadOnly);
  EXPECT_FALSE(window.view.resultShown);
  const std::string warning = "警告: 筆界点が見つからない頂点 1 件: P9（図形 1,2,35）";
  EXPECT_EQ(window.view.log,
            (std::vector<std::string>{"開始 座標領域の設定中...", "地区別情報ファイル変換中....", warning}));
  EXPECT_EQ(window.view.warnings, std::vector<std::string>{warning});
  EXPECT_EQ(window.view.busyChanges, std::vector<bool>{true});

  goOn.set_value();
  ASSERT_TRUE(window.WaitUntilRunEnds());
  EXPECT_FALSE(window.view.closed);
  EXPECT_TRUE(window.view.messages.empty());
  EXPECT_EQ(window.view.log, (std::vector<std::string>{
                                 "開始 座標領域の設定中...",
                                 "地区別情報ファイル変換中....",
                                 warning,
                                 "終了",
                                 "変換しました。",
                                 "  ワークスペース: /地籍/作業.wor",
                                 "  QGIS プロジェクト: /地籍/作業.qgs",
                                 "  レイヤ: /地籍/表示….mif と .mid",
                                 "  検査結果: /地籍/表示Check.csv（エラー 5 件、警告 3 件、情報 0 件）",
                                 "  変換の警告 1 件:",
                                 "    筆界点が見つからない頂点 1 件: P9（図形 1,2,35）",
                             }));
  EXPECT_TRUE(window.view.resultShown);
  for (FormControl control : kInputs) EXPECT_TRUE(window.view.IsEnabled(control));
  EXPECT_FALSE(window.view.logReadOnly);
  EXPECT_EQ(window.view.busyChanges, (std::vector<bool>{true, false}));
  ASSERT_EQ(window.runs.size(), 1u);
  EXPECT_EQ(window.runs[0].first, toolkit::Sjis("/地籍/表示.hed"));
  EXPECT_EQ(window.runs[0].second, toolkit::Sjis("/地籍/作業"));
  // Stored before the run started.
  EXPECT_EQ(window.settingsAtRun, NamesSettings("/地籍/表示.hed", "/地籍/作業"));

  window.controller->OpenOutputFolder();
  window.controller->OpenCheckReport();
  EXPECT_EQ(window.view.opened, (std::vector<std::string>{"/地籍/", "/地籍/表示Check.csv"}));
  window.controller->CloseAfterResult();
  EXPECT_TRUE(window.view.closed);
  EXPECT_EQ(window.controller->ExitStatus(), 0);
}

// Each run's log starts empty: nothing of the run before, no empty first
// line; the settings file's warnings stay at its top. The next run hides the
// result's buttons until it has a result of its own.
TEST(WindowControllerTest, EachRunStartsACleanLog) {
  TempDir dir;
  WriteFile(dir.Path() / "velmaran.Ini", "\xEF\xBB\xBF[初期化]\r\n");
  int run = 0;
  Window window(dir, {}, [&](run::Session&, run::Progress& progress) {
    progress.ReplaceFirstLine(toolkit::UserText::FromUtf8("開始"));
    if (++run == 2)
      throw toolkit::RunError(toolkit::UserText::FromUtf8("a.hed: 地区別情報ファイルが見つかりません"));
  });
  ASSERT_EQ(window.view.log.size(), 1u);
  const std::string settingsWarning = window.view.log.front();
  window.view.header = "a.hed";
  window.view.workspace = "a";
  for (int i = 0; i < 2; ++i) {
    window.controller->Execute();
    EXPECT_FALSE(window.view.resultShown);
    ASSERT_TRUE(window.WaitUntilRunEnds());
  }
  EXPECT_EQ(window.view.log,
            (std::vector<std::string>{settingsWarning, "開始", "a.hed: 地区別情報ファイルが見つかりません"}));
  EXPECT_FALSE(window.view.resultShown);
}

// The run of the window stops at its next safe point when 中断 is pressed
// and the question answered yes: the log says so (no box), the controls come
// back, and the next run is not stopped by the request.
TEST(WindowControllerTest, QuitDuringARunAsksAndStopsIt) {
  TempDir dir;
  std::atomic<int> polls{0};
  Window window(dir, {}, [&](run::Session&, run::Progress& progress) {
    progress.ReplaceFirstLine(toolkit::UserText::FromUtf8("開始"));
    for (;;) {
      toolkit::StopIfInterrupted();
      ++polls;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  window.view.header = "a.hed";
  window.view.workspace = "a";
  window.controller->Execute();
  ASSERT_TRUE(window.view.RunPostedUntil([&] { return !window.view.log.empty(); }));
  while (polls == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  window.view.answer = false;
  window.controller->Quit();
  EXPECT_EQ(window.view.questions.size(), 1u);
  EXPECT_TRUE(window.controller->IsRunning());
  EXPECT_FALSE(window.view.closed);

  window.view.answer = true;
  window.controller->Quit();
  ASSERT_TRUE(window.WaitUntilRunEnds());
  EXPECT_EQ(
      window.view.questions,
      (std::vector<std::string>(
          2, "変換を中断しますか？\n書き終えていないファイルは消します（書き終えたレイヤは残ります）。")));
  EXPECT_TRUE(window.view.messages.empty());
  EXPECT_EQ(window.view.log, (std::vector<std::string>{"開始", "中断しています...", "中断されました"}));
  EXPECT_FALSE(window.view.closed);
  EXPECT_FALSE(window.view.resultShown);
  for (FormControl control : kInputs) EXPECT_TRUE(window.view.IsEnabled(control));

  // Idle again: 中断 closes the window, and a request left over stops nothing.
  EXPECT_TRUE(window.controller->MayClose());
  EXPECT_NO_THROW(toolkit::StopIfInterrupted());
}

// The close box while a run works asks the same question; the window closes
// once the run has stopped.
TEST(WindowControllerTest, CloseBoxDuringARunStopsItThenCloses) {
  TempDir dir;
  std::atomic<bool> started{false};
  Window window(dir, {}, [&](run::Session&, run::Progress&) {
    started = true;
    for (;;) {
      toolkit::StopIfInterrupted();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  window.view.header = "a.hed";
  window.view.workspace = "a";
  window.controller->Execute();
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  window.view.answer = false;
  EXPECT_FALSE(window.controller->MayClose());
  EXPECT_TRUE(window.controller->IsRunning());
  window.view.answer = true;
  EXPECT_FALSE(window.controller->MayClose());
  ASSERT_TRUE(window.WaitUntilRunEnds());
  EXPECT_TRUE(window.view.closed);
  EXPECT_EQ(window.view.questions.size(), 2u);
  EXPECT_TRUE(window.view.messages.empty());
}

// Its styles keys are never found in another encoding: the log says so
// before anything is run.
TEST(WindowControllerTest, SettingsFileThatIsNotShiftJisIsWarnedOfInTheLog) {
  TempDir dir;
  WriteFile(dir.Path() / "velmaran.Ini", "\xEF\xBB\xBF[初期化]\r\n標定点シンボル番号=50\r\n");
  Window window(dir);
  const std::string warning =
      "警告: " + dir.Name("velmaran.Ini") +
      ": 設定ファイルが UTF-8（BOM 付き）で書かれています。Shift-JIS で書かれていないキーは読めないので、"
      "すべて既定の値を使います。Shift-JIS で保存し直してください";
  EXPECT_EQ(window.view.warnings, std::vector<std::string>{warning});
  EXPECT_EQ(window.view.log, std::vector<std::string>{warning});
}

// The header file is the one input a run cannot do without: its absence
// shows in the message box and the log, and nothing is written, not even
// an empty workspace.
TEST(WindowControllerTest, HeaderFileThatIsNotThereStopsTheRunBeforeAnythingIsWritten) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "folder.hed");
  const struct {
    std::string header, message;
  } cases[] = {
      {dir.Name("nosuch.hed"), dir.Name("nosuch.hed") + ": 地区別情報ファイルが見つかりません"},
      {dir.Name("nosuch"), dir.Name("nosuch.hed") + ": 地区別情報ファイルが見つかりません"},
      {dir.Name("folder.hed"), dir.Name("folder.hed") + ": 地区別情報ファイルではなくフォルダです"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    RecordingView view;
    ControllerSetup setup;
    setup.settingsFile = dir.Name("velmaran.Ini");
    WindowController controller(view, std::move(setup));
    controller.Create();
    view.header = c.header;
    view.workspace = dir.Name("w.wor");
    controller.Execute();
    ASSERT_TRUE(view.RunPostedUntil([&] { return view.closed || !view.messages.empty(); }));

    EXPECT_EQ(view.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(view.log.back(), c.message);
    EXPECT_FALSE(view.closed);
    std::vector<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      present.push_back(entry.path().filename().string());
    }
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, (std::vector<std::string>{"folder.hed", "velmaran.Ini"}));
  }
}

TEST(WindowControllerTest, RefusedNamesStopBeforeAnythingIsStored) {
  const struct {
    std::string header, workspace, message;
  } cases[] = {
      {"", "w.wor", "地区別情報ファイルの名前がありません"},
      {"a.hed", "", "ワークファイルの名前がありません"},
      {"", "", "地区別情報ファイルの名前がありません"},
      {"/tmp/caf\u00e9.hed", "w.wor",
       "/tmp/café.hed: このファイル名には Shift-JIS (コードページ 932) で表せない文字 é (U+00E9) があります。"
       "フォルダの名前には使えますが、ファイル名は出力の名前になります"},
      {"a.hed", "/𠮷田/\u00e9t\u00e9.wor",
       "/𠮷田/été.wor: このファイル名には Shift-JIS (コードページ 932) で表せない文字 é (U+00E9) があります。"
       "フォルダの名前には使えますが、ファイル名は出力の名前になります"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header + " / " + c.workspace);
    TempDir dir;
    const std::string previous = NamesSettings("前.hed", "前.wor");
    WriteFile(dir.Path() / "velmaran.Ini", previous);
    Window window(dir);
    window.view.header = c.header;
    window.view.workspace = c.workspace;
    window.controller->Execute();
    EXPECT_EQ(window.view.messages, std::vector<std::string>{c.message});
    // Also in the log, where it stays once the box is closed.
    EXPECT_EQ(window.view.log, std::vector<std::string>{c.message});
    EXPECT_FALSE(window.controller->IsRunning());
    EXPECT_TRUE(window.runs.empty());
    EXPECT_EQ(ReadFile(window.settingsFile), previous);
    for (FormControl control : kInputs) EXPECT_TRUE(window.view.IsEnabled(control));
  }
}

TEST(WindowControllerTest, FoldersOutsideCodePage932AreRunAndStored) {
  TempDir dir;
  const std::string header = "/𠮷田/見本.hed";
  const std::string workspace = "/地区😀/見本.wor";
  {
    Window window(dir);
    window.view.header = header;
    window.view.workspace = workspace;
    window.controller->Execute();
    ASSERT_TRUE(window.view.RunPostedUntil([&] { return !window.controller->IsRunning(); }));
    EXPECT_EQ(window.view.messages, std::vector<std::string>{});
    ASSERT_EQ(window.runs.size(), 1u);
    EXPECT_EQ(toolkit::NativePath(window.runs[0].first), header);
    EXPECT_EQ(toolkit::NativePath(window.runs[0].second), workspace);
  }
  // The next start shows them as they were given.
  Window again(dir);
  EXPECT_EQ(again.view.header, header);
  EXPECT_EQ(again.view.workspace, workspace);
}

TEST(WindowControllerTest, SettingsFileThatCannotBeWrittenStopsBeforeTheRun) {
  TempDir dir;
  WriteFile(dir.Path() / "plain", "not a folder");
  RecordingView view;
  bool ran = false;
  ControllerSetup setup;
  setup.settingsFile = dir.Name("plain") + "/velmaran.Ini";
  setup.run = [&](run::Session&, const std::string&, const std::string&, run::Progress&) {
    ran = true;
    return app::CheckCounts{};
  };
  WindowController controller(view, std::move(setup));
  controller.Create();
  view.header = "a.hed";
  view.workspace = "a.wor";
  controller.Execute();
  EXPECT_EQ(view.messages, std::vector<std::string>{dir.Name("plain") + "/velmaran.Ini に書き込めません"});
  EXPECT_FALSE(controller.IsRunning());
  EXPECT_FALSE(ran);
  EXPECT_FALSE(view.closed);
}

// The message reaches the box and the log as plain text: no markup is
// interpreted by either, and control bytes are shown escaped.
TEST(WindowControllerTest, FailedRunKeepsItsMessageInTheLogAndGivesTheControlsBack) {
  TempDir dir;
  Window window(dir, {}, [](run::Session&, run::Progress& progress) {
    progress.SetBusy(true);
    progress.ReplaceFirstLine(toolkit::UserText::FromUtf8("開始"));
    throw toolkit::RunError(
        toolkit::UserText::FromUtf8("D.pnt:3: '<b>\x1b[2J\r\nOK</b>' は浮動小数点数ではありません"));
  });
  window.view.header = "a.hed";
  window.view.workspace = "a.wor";
  window.controller->Execute();
  ASSERT_TRUE(window.WaitUntilClosedOrMessage());

  const std::string shown = "D.pnt:3: '<b>\\x1B[2J\\x0D\\x0AOK</b>' は浮動小数点数ではありません";
  EXPECT_EQ(window.view.messages, std::vector<std::string>{shown});
  EXPECT_EQ(window.view.log, (std::vector<std::string>{"開始", shown}));
  EXPECT_FALSE(window.view.closed);
  EXPECT_FALSE(window.controller->IsRunning());
  EXPECT_TRUE(window.controller->MayClose());
  for (FormControl control : kInputs) EXPECT_TRUE(window.view.IsEnabled(control));
  EXPECT_FALSE(window.view.logReadOnly);
  EXPECT_EQ(window.view.busyChanges, (std::vector<bool>{true, false}));
  EXPECT_EQ(window.view.caption, kFormCaption);
  // Stored although the run failed.
  EXPECT_EQ(ReadFile(window.settingsFile), NamesSettings("a.hed", "a.wor"));
}

TEST(WindowControllerTest, FailuresTheRunDoesNotForeseeAreReportedToo) {
  const struct {
    std::function<void()> fail;
    std::string message;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, "メモリが足りません"},
      {[] { throw std::length_error("basic_string::_M_create"); }, "basic_string::_M_create"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Window window(dir, {}, [&](run::Session&, run::Progress&) { c.fail(); });
    window.view.header = "a.hed";
    window.view.workspace = "a.wor";
    window.controller->Execute();
    ASSERT_TRUE(window.WaitUntilClosedOrMessage());
    EXPECT_EQ(window.view.messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(window.view.closed);
  }
}

TEST(WindowControllerTest, DialogsReplaceTheNamesAndCancellingKeepsThem) {
  TempDir dir;
  Window window(dir);
  window.view.header = "typed.hed";
  window.view.workspace = "typed.wor";
  window.controller->BrowseHeaderFile();  // cancelled
  window.controller->BrowseWorkspaceFile();
  EXPECT_EQ(window.view.header, "typed.hed");
  EXPECT_EQ(window.view.workspace, "typed.wor");

  window.view.openAnswer = "/地籍/選択.hed";
  window.view.saveAnswer = "/地籍/作業";
  window.controller->BrowseHeaderFile();
  window.controller->BrowseWorkspaceFile();
  EXPECT_EQ(window.view.header, "/地籍/選択.hed");
  EXPECT_EQ(window.view.workspace, "/地籍/作業");
  EXPECT_EQ(window.view.filtersShown,
            (std::vector<std::string>{"地区別情報ファイル|*.hed", "ワークスペース|*.wor",
                                      "地区別情報ファイル|*.hed", "ワークスペース|*.wor"}));
  EXPECT_EQ(window.view.saveDialogsShown, 2);
  EXPECT_TRUE(window.runs.empty());
}

TEST(WindowControllerTest, QuitClosesTheWindow) {
  TempDir dir;
  Window window(dir);
  EXPECT_TRUE(window.controller->MayClose());
  window.controller->Quit();
  EXPECT_TRUE(window.view.closed);
  EXPECT_TRUE(window.runs.empty());
}

TEST(StartOptionsTest, OnlyAnUpperCaseMFirstAsksForAnUnattendedRun) {
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(FindUnattendedRequest(Arguments{}), std::nullopt);
  EXPECT_EQ(FindUnattendedRequest(Arguments{"-m", "x.ini"}), std::nullopt);
  EXPECT_EQ(FindUnattendedRequest(Arguments{"x.ini", "-M"}), std::nullopt);
  EXPECT_EQ(FindUnattendedRequest(Arguments{"-M2", "x.ini"}), std::nullopt);
  ASSERT_TRUE(FindUnattendedRequest(Arguments{"-M"}).has_value());
  EXPECT_EQ(FindUnattendedRequest(Arguments{"-M"})->settingsFile, "");
  EXPECT_EQ(FindUnattendedRequest(Arguments{"-M", "表.ini", "more"})->settingsFile, "表.ini");
}

// The names come from the file named after -M (Japanese, with 0x5C trail
// bytes); the program's own settings file is neither read for them nor written.
TEST(WindowControllerTest, UnattendedRunTakesTheNamesOfItsSettingsFileAndCloses) {
  TempDir dir;
  const std::string programSettings = NamesSettings("/else/x.hed", "/else/x.wor");
  WriteFile(dir.Path() / "velmaran.Ini", programSettings);
  WriteFile(dir.Path() / "run.ini", NamesSettings("/データ/ソ能表.hed", "/出力/予定表"));
  std::promise<void> goOn;
  std::shared_future<void> released = goOn.get_future().share();
  Window window(dir, {"-M", dir.Name("run.ini"), "extra"},
                [&](run::Session&, run::Progress&) { released.wait(); });
  window.controller->Activated();

  EXPECT_EQ(window.view.panel, UnattendedPanelPlace());
  EXPECT_EQ(UnattendedPanelPlace(), (FormRect{0, 0, 583, 120}));
  EXPECT_EQ(window.view.caption, std::string(kFormCaption) + " 実行中");
  for (FormControl button : kButtons) EXPECT_FALSE(window.view.IsEnabled(button));
  // Drawn in that state before the names are read.
  const std::vector<std::string>& events = window.view.events;
  const auto repaint = std::find(events.begin(), events.end(), "repaint");
  ASSERT_NE(repaint, events.end());
  EXPECT_EQ(std::vector<std::string>(repaint + 1, events.end()),
            (std::vector<std::string>{"header /データ/ソ能表.hed", "workspace /出力/予定表"}));
  window.controller->Activated();  // activated again while it works

  goOn.set_value();
  ASSERT_TRUE(window.WaitUntilClosedOrMessage());
  EXPECT_TRUE(window.view.closed);
  EXPECT_EQ(window.controller->ExitStatus(), 0);
  EXPECT_FALSE(window.view.resultShown);
  ASSERT_EQ(window.runs.size(), 1u);
  EXPECT_EQ(window.runs[0].first, toolkit::Sjis("/データ/ソ能表.hed"));
  EXPECT_EQ(window.runs[0].second, toolkit::Sjis("/出力/予定表"));
  EXPECT_EQ(ReadFile(window.settingsFile), programSettings);
  const std::string log = ReadFile(dir.Path() / "run.log");
  EXPECT_EQ(log.substr(log.size() - 16), toolkit::Sjis("変換しました。") + "\r\n");
}

TEST(WindowControllerTest, UnattendedSwitchAloneTakesTheProgramsNames) {
  TempDir dir;
  WriteFile(dir.Path() / "velmaran.Ini", NamesSettings("p.hed", "p.wor"));
  Window window(dir, {"-M"});
  window.controller->Activated();
  ASSERT_TRUE(window.WaitUntilClosedOrMessage());
  EXPECT_TRUE(window.view.closed);
  ASSERT_EQ(window.runs.size(), 1u);
  EXPECT_EQ(window.runs[0], std::make_pair(std::string("p.hed"), std::string("p.wor")));
}

TEST(WindowControllerTest, WithoutTheUnattendedSwitchActivationChangesNothing) {
  TempDir dir;
  WriteFile(dir.Path() / "run.ini", NamesSettings("a.hed", "a.wor"));
  Window window(dir, {"-m", dir.Name("run.ini")});
  window.controller->Activated();
  EXPECT_TRUE(window.runs.empty());
  EXPECT_FALSE(window.view.panel.has_value());
  EXPECT_EQ(window.view.caption, kFormCaption);
  EXPECT_EQ(window.view.header, "");
  for (FormControl control : kInputs) EXPECT_TRUE(window.view.IsEnabled(control));
}

// An unattended run waits for nobody: a failure shows no box, goes to
// standard error and to the run's log beside its settings file, closes the
// window and ends the program with status 1. It is not started again.
TEST(WindowControllerTest, FailedUnattendedRunSaysWhyOnStandardErrorAndEndsWithStatus1) {
  TempDir dir;
  WriteFile(dir.Path() / "run.ini", NamesSettings("a.hed", "a.wor"));
  WriteFile(dir.Path() / "run.log", "earlier\r\n");
  Window window(dir, {"-M", dir.Name("run.ini")}, [](run::Session&, run::Progress& progress) {
    progress.ReplaceFirstLine(toolkit::UserText::FromUtf8("開始"));
    progress.AddWarning(toolkit::UserText::FromUtf8("筆属性が見つからない図形 1 件: 2,0,108"));
    throw toolkit::RunError(toolkit::UserText::FromUtf8("a.hed: 地区別情報ファイルが見つかりません"));
  });
  window.controller->Activated();
  ASSERT_TRUE(window.WaitUntilRunEnds());
  const std::string message = "a.hed: 地区別情報ファイルが見つかりません";
  EXPECT_TRUE(window.view.messages.empty());
  EXPECT_EQ(window.errors, (std::vector<std::string>{"velmaran: 警告: 筆属性が見つからない図形 1 件: 2,0,108",
                                                     "velmaran: " + message}));
  EXPECT_EQ(window.view.log.back(), message);
  EXPECT_TRUE(window.view.closed);
  EXPECT_EQ(window.controller->ExitStatus(), 1);

  const std::vector<std::string> logLines = CrLfSplit(ReadFile(dir.Path() / "run.log"));
  ASSERT_EQ(logLines.size(), 6u);
  EXPECT_EQ(logLines[0], "earlier");
  EXPECT_NE(logLines[1].find(" velmaran -M " + dir.Name("run.ini")), std::string::npos) << logLines[1];
  EXPECT_EQ(std::vector<std::string>(logLines.begin() + 2, logLines.end()),
            (std::vector<std::string>{toolkit::Sjis("開始"),
                                      toolkit::Sjis("警告: 筆属性が見つからない図形 1 件: 2,0,108"),
                                      toolkit::Sjis(message), toolkit::Sjis("変換できませんでした。")}));

  window.controller->Activated();
  EXPECT_FALSE(window.controller->IsRunning());
  EXPECT_EQ(window.runs.size(), 1u);
}

// The settings file the unattended run names must hold both names: when it
// is not there, is no file, lacks a key or is in another encoding, the
// message says which, nothing runs, and the program ends with status 1.
TEST(WindowControllerTest, UnattendedRunSaysWhatIsWrongWithItsSettingsFile) {
  const struct {
    const char* name;
    std::string bytes;  // empty: no file; "/": a folder
    std::string problem;
  } cases[] = {
      {"missing", "", "指定されたパスが見つかりません"},
      {"folder", "/", "フォルダです"},
      {"no workspace name", CrLfLines({"[ファイル]", "地籍フォーマット２０００名=a.hed"}),
       "［ファイル］にキー「ＭａｐＩｎｆｏワーク名」がありません"},
      {"saved as UTF-8", "[ファイル]\r\n地籍フォーマット２０００名=a.hed\r\nＭａｐＩｎｆｏワーク名=a\r\n",
       "UTF-8 で保存されているようです。Shift-JIS (コードページ 932) で保存してください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.Path() / "velmaran.Ini", NamesSettings("p.hed", "p.wor"));
    if (c.bytes == "/") {
      std::filesystem::create_directory(dir.Path() / "run.ini");
    } else if (!c.bytes.empty()) {
      WriteFile(dir.Path() / "run.ini", c.bytes);
    }
    Window window(dir, {"-M", dir.Name("run.ini")});
    window.controller->Activated();
    const std::string message = dir.Name("run.ini") + ": " + c.problem;
    EXPECT_TRUE(window.view.messages.empty());
    EXPECT_EQ(window.errors, std::vector<std::string>{"velmaran: " + message});
    EXPECT_EQ(window.view.log.back(), message);
    EXPECT_TRUE(window.runs.empty());
    EXPECT_TRUE(window.view.closed);
    EXPECT_EQ(window.controller->ExitStatus(), 1);
    EXPECT_NE(ReadFile(dir.Path() / "run.log").find(toolkit::Sjis(message) + "\r\n"), std::string::npos);
  }
}

// A header file given as the program's only argument (dropped on it, or
// opened with it) takes the place of the stored names, with the workspace of
// its name beside it; the run still waits for 実行.
TEST(WindowControllerTest, HeaderFileArgumentFillsTheNames) {
  TempDir dir;
  WriteFile(dir.Path() / "velmaran.Ini", NamesSettings("p.hed", "p.wor"));
  Window window(dir, {"/地籍/表示.HED"});
  EXPECT_EQ(window.view.header, "/地籍/表示.HED");
  EXPECT_EQ(window.view.workspace, "/地籍/表示.wor");
  window.controller->Activated();
  EXPECT_TRUE(window.runs.empty());

  window.controller->TakeHeaderFile("/x/D");
  EXPECT_EQ(window.view.workspace, "/x/D.wor");

  using Arguments = std::vector<std::string>;
  EXPECT_EQ(FindHeaderArgument(Arguments{"a.hed"}), "a.hed");
  EXPECT_EQ(FindHeaderArgument(Arguments{}), std::nullopt);
  EXPECT_EQ(FindHeaderArgument(Arguments{"-M"}), std::nullopt);
  EXPECT_EQ(FindHeaderArgument(Arguments{"a.hed", "b.hed"}), std::nullopt);
}

// The whole way with the real run: the sample district converted from the
// window writes what the run writes when called directly.
TEST(WindowControllerTest, ConvertsTheSampleDistrictAsTheRunItselfDoes) {
  TempDir byWindow, direct;
  CopySampleDistrict(byWindow.Path());
  CopySampleDistrict(direct.Path());
  RecordingView view;
  ControllerSetup setup;
  setup.settingsFile = byWindow.Name("velmaran.Ini");
  WindowController controller(view, std::move(setup));
  controller.Create();
  view.header = "D.hed";
  view.workspace = "w";
  // Relative names, each run in its own folder, so that the workspaces name the same files.
  const auto start = std::filesystem::current_path();
  std::filesystem::current_path(byWindow.Path());
  controller.Execute();
  const bool finished = view.RunPostedUntil([&] { return !controller.IsRunning(); });
  std::filesystem::current_path(direct.Path());
  run::Session session;
  run::SilentProgress silent;
  app::RunConversion(session, "D.hed", "w", silent);
  std::filesystem::current_path(start);

  ASSERT_TRUE(finished);
  EXPECT_TRUE(view.messages.empty()) << view.messages.front();
  EXPECT_TRUE(view.resultShown);
  std::map<std::string, std::string> written = FilesWritten(byWindow.Path());
  written.erase("velmaran.Ini");
  EXPECT_EQ(written.count("w.wor"), 1u);
  EXPECT_TRUE(written == FilesWritten(direct.Path()));
  const auto summary = std::find(view.log.begin(), view.log.end(), "変換しました。");
  ASSERT_NE(summary, view.log.end());
  EXPECT_EQ(*(summary - 1), "検査: エラー 6 件、警告 4 件、情報 0 件 (DCheck.csv)");
  EXPECT_EQ(view.log.back(), "    筆属性が見つからない図形 1 件: 2,0,108");
  controller.OpenCheckReport();
  EXPECT_EQ(view.opened, std::vector<std::string>{"DCheck.csv"});
}

// One window, one session, several runs: each run starts without the points
// and parcels of the runs before it, whether they completed or stopped. A
// district without boundary points has figures without coordinates.
TEST(WindowControllerTest, ARunNeverDrawsWithThePointsOfTheRunBefore) {
  const struct {
    std::string name;
    bool firstStops;
  } cases[] = {{"after a run that completed", false}, {"after a run that stopped", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir first, second;
    CopySampleDistrict(first.Path());
    if (c.firstStops) {
      // A 地積 that is no number stops the run at the parcel attributes, its points registered.
      std::ofstream(first.Path() / "D.atr", std::ios::binary | std::ios::app) << "9,9,,,Z,,,,,,,x\r\n";
    }
    CopySampleDistrict(second.Path());
    std::filesystem::remove(second.Path() / "D.pnt");

    RecordingView view;
    ControllerSetup setup;
    setup.settingsFile = first.Name("velmaran.Ini");
    WindowController controller(view, std::move(setup));
    controller.Create();
    const auto convert = [&](const TempDir& dir) {
      view.closed = false;
      view.messages.clear();
      view.header = dir.Name("D.hed");
      view.workspace = dir.Name("w");
      controller.Execute();
      return view.RunPostedUntil([&] { return !controller.IsRunning(); });
    };
    ASSERT_TRUE(convert(first));
    EXPECT_EQ(view.messages.empty(), !c.firstStops);
    if (c.firstStops) {
      EXPECT_FALSE(std::filesystem::exists(first.Path() / "DPol.mif"));
    } else {
      EXPECT_NE(ReadFile(first.Path() / "DPol.mif").find("Region"), std::string::npos);
    }

    ASSERT_TRUE(convert(second));
    EXPECT_TRUE(view.messages.empty()) << view.messages.front();
    const std::string pol = ReadFile(second.Path() / "DPol.mif");
    EXPECT_NE(pol.find("none"), std::string::npos);
    EXPECT_EQ(pol.find("Region"), std::string::npos);
    EXPECT_EQ(ReadFile(second.Path() / "DLin.mif").find("Pline"), std::string::npos);
  }
}

// A window over the real comparison, in a folder of deliveries: old/ the
// sample district, new/ the same with boundary point P1 moved 50 cm, other/
// the same in another municipality.
struct ComparisonWindow {
  ComparisonWindow() {
    for (const char* folder : {"old", "new", "other"}) {
      std::filesystem::create_directory(dir.Path() / folder);
      CopySampleDistrict(dir.Path() / folder);
    }
    Edit("new/D.pnt", "P1,-35130.030,", "P1,-35130.530,");
    Edit("other/D.hed", "132999,", "132998,");
    ControllerSetup setup;
    setup.settingsFile = dir.Name("velmaran.Ini");
    controller.emplace(view, std::move(setup));
    controller->Create();
  }
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(dir.Path() / file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file;
    WriteFile(dir.Path() / file, text.replace(at, from.size(), to));
  }
  // Compares as the user chose in the form, until the window has shown the end.
  bool Compare(ComparisonChoice choice) {
    view.comparisonAnswer = std::move(choice);
    controller->Compare();
    return view.RunPostedUntil([&] { return !controller->IsRunning(); });
  }
  bool LogHas(const std::string& text) const {
    return std::any_of(view.log.begin(), view.log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  TempDir dir;
  RecordingView view;
  std::optional<WindowController> controller;
};

// Each way a comparison from the form can end: its outcome first in the log's
// summary, or its message (in a box unless the user was asked), "could not
// compare" last, and no result.
TEST(WindowControllerTest, ComparisonFromTheFormShowsItsOutcome) {
  const struct {
    const char* name;
    const char* oldFolder;  // empty: no name in the box
    const char* newFolder;
    const char* report;   // empty: none
    bool compareAnyway;   // the answer to the question about other districts
    const char* outcome;  // the summary's first line, or the message that stopped it
    const char* logged;   // a line the log holds, in part
  } cases[] = {
      {"itself", "old", "old", "", false, "比べました。変更はありません。", "変更: 0 件"},
      {"a moved point, listed in the log", "old", "new", "", false, "比べました。変更が ", "移動 筆界点 P1"},
      {"a moved point, in a report", "old", "new", "r.csv", false, "比べました。変更が ", "  報告書: "},
      {"no old name", "", "new", "", false, "先の納品の地区別情報ファイルの名前がありません", ""},
      {"a missing delivery", "old", "gone", "", false, "gone/D.hed", ""},
      {"a report no format has", "old", "new", "r.txt", false,
       "r.txt: 報告書の名前は .csv、.json、.html、.htm か .xlsx で終わります", ""},
      {"other districts, not compared", "old", "other", "", false,
       "別の地区のデータです（旧: 市区町村コード 132999、座標系 9／新: 市区町村コード 132998、座標系 9）",
       ""},
      {"other districts, compared anyway", "old", "other", "", true, "比べました。変更が ",
       "市区町村コード: 132999 → 132998"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComparisonWindow window;
    RecordingView& view = window.view;
    view.answer = c.compareAnyway;
    const std::string where = window.dir.Name("");
    auto named = [&](const char* folder) { return *folder ? where + folder + "/D.hed" : std::string(); };
    const std::string report = *c.report ? where + c.report : std::string();
    ASSERT_TRUE(window.Compare({named(c.oldFolder), named(c.newFolder), report, ""}));

    const bool otherDistricts = std::string(c.newFolder) == "other";
    EXPECT_EQ(view.questions.size(), otherDistricts ? 1u : 0u);
    if (otherDistricts) {
      EXPECT_EQ(
          view.questions.front(),
          "別の地区のデータです（旧: 市区町村コード 132999、座標系 9／新: 市区町村コード 132998、座標系 "
          "9）\nそれでも比べますか？");
    }
    const bool compared = std::string(c.outcome).starts_with("比べました。");
    if (compared) {
      EXPECT_TRUE(view.messages.empty()) << view.messages.front();
      EXPECT_TRUE(window.LogHas(c.outcome));
      EXPECT_TRUE(view.resultShown);
      EXPECT_EQ(view.captions[FormControl::OpenReportButton], "比較結果を開く");
      EXPECT_EQ(view.IsEnabled(FormControl::OpenReportButton), !report.empty());
      window.controller->OpenOutputFolder();
      window.controller->OpenCheckReport();
      std::vector<std::string> opened = {where + (report.empty() ? c.newFolder + std::string("/") : "")};
      if (!report.empty()) opened.push_back(report);
      EXPECT_EQ(view.opened, opened);
    } else {
      // A box unless the user answered the question about the districts.
      const std::vector<std::string>& said = otherDistricts ? view.log : view.messages;
      ASSERT_FALSE(said.empty());
      EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& line) {
        return line.find(c.outcome) != std::string::npos;
      }));
      EXPECT_EQ(view.messages.empty(), otherDistricts);
      EXPECT_FALSE(view.resultShown);
      if (*c.oldFolder) {
        EXPECT_EQ(view.log.back(), "比べられませんでした。");
      }
    }
    if (*c.logged) {
      EXPECT_TRUE(window.LogHas(c.logged));
    }
    EXPECT_EQ(std::filesystem::exists(window.dir.Path() / "r.csv"), compared && !report.empty());
    EXPECT_FALSE(std::filesystem::exists(window.dir.Path() / "r.txt"));
    for (FormControl control : kInputs) EXPECT_TRUE(view.IsEnabled(control));
  }
}

// The form opens with the header file's name as the corrected delivery, then
// as the user left it; cancelling it starts nothing. A comparison's result
// does not change what a conversion's buttons say.
TEST(WindowControllerTest, ComparisonFormKeepsItsNamesAndCancellingStartsNothing) {
  ComparisonWindow window;
  RecordingView& view = window.view;
  view.header = "/地籍/直した.hed";
  window.controller->Compare();
  EXPECT_FALSE(window.controller->IsRunning());
  EXPECT_TRUE(view.log.empty());

  const ComparisonChoice choice{window.dir.Name("old/D.hed"), window.dir.Name("old/D.hed"), "", ""};
  ASSERT_TRUE(window.Compare(choice));
  window.controller->Compare();
  EXPECT_EQ(view.comparisonsShown,
            (std::vector<ComparisonChoice>{
                {"", "/地籍/直した.hed", "", ""}, {"", "/地籍/直した.hed", "", ""}, choice}));
}

// Without a report the log lists the changes, up to a limit that keeps a
// district rewritten from end to end readable; the counts still cover all.
TEST(ComparisonResultTest, TheLogListsTheChangesUpToItsLimit) {
  for (const size_t rows : {kChangesListedInLog, kChangesListedInLog + 2}) {
    SCOPED_TRACE(rows);
    compare::Comparison comparison;
    compare::Change added;
    added.kind = compare::ChangeKind::Added;
    added.target = compare::Target::Point;
    added.pointName = "P1";
    comparison.changes.assign(rows, added);
    comparison.dataChanges = rows;
    app::DeliveryComparisonFiles files;
    files.oldHeader = "a/D.hed";
    files.newHeader = "b/D.hed";
    const ComparisonResult result = SummariseComparison(files, comparison);
    const std::vector<std::string>& lines = result.summary;
    EXPECT_EQ(lines.front(), "比べました。変更が " + std::to_string(rows) + " 件あります。");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  追加 筆界点 P1"),
              static_cast<std::ptrdiff_t>(kChangesListedInLog));
    const auto more = std::find(lines.begin(), lines.end(), "  ほか 2 行（すべては報告書に書けます）");
    EXPECT_EQ(more != lines.end(), rows > kChangesListedInLog);
    EXPECT_EQ(lines.back(), "  変更: " + std::to_string(rows) + " 件");
    EXPECT_TRUE(result.report.empty());
  }
}

// 中断 and the close box stop a comparison as they stop a conversion: asked
// first, the log says so, no box; the close box then closes the window.
TEST(WindowControllerTest, ComparisonStopsOnQuitOrTheCloseBox) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "中断");
    TempDir dir;
    RecordingView view;
    std::atomic<bool> started{false};
    ControllerSetup setup;
    setup.settingsFile = dir.Name("velmaran.Ini");
    setup.compare = [&](const app::DeliveryComparisonFiles&) -> compare::Comparison {
      started = true;
      for (;;) {
        toolkit::StopIfInterrupted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    WindowController controller(view, std::move(setup));
    controller.Create();
    view.comparisonAnswer = ComparisonChoice{"a.hed", "b.hed", "", ""};
    controller.Compare();
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (FormControl control : kInputs)
      EXPECT_EQ(view.IsEnabled(control), control == FormControl::QuitButton) << static_cast<int>(control);

    if (closeBox) {
      EXPECT_FALSE(controller.MayClose());
    } else {
      controller.Quit();
    }
    ASSERT_TRUE(view.RunPostedUntil([&] { return !controller.IsRunning(); }));
    EXPECT_EQ(view.questions,
              std::vector<std::string>{"比較を中断しますか？\n書き終えていない報告書は消します。"});
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.log, (std::vector<std::string>{"比べています...", "中断しています...", "中断されました",
                                                  "比べられませんでした。"}));
    EXPECT_EQ(view.closed, closeBox);
    EXPECT_EQ(view.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_NO_THROW(toolkit::StopIfInterrupted());
  }
}

}  // namespace
}  // namespace velmaran::window

/*
 * Tests how settings files are read, written and found. LoadSettings turns an [初期化] section into
 * map styles and falls back to built-in defaults. ReadFileNames and ReadRunNames take the two
 * names from [ファイル]. SaveFileNames rewrites only those two names and keeps every other byte.
 * ChooseSettingsFile, SettingsFileName and UserConfigFolder pick where the file lives. The
 * named-file readers stop with a RunError whose message starts with the file name, while
 * LoadSettings stays on the defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/settings.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "run/session.h"
#include "test_support/environment.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/file_name_text.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using testing::CrLfLines;
using testing::NativeSeparators;
using testing::ReadFile;
using testing::ScopedEnvironment;
using testing::TempDir;
using testing::WriteFile;

// Loads the styles of a settings file made of these lines (UTF-8, CR LF).
run::MapStyles StylesOf(const std::vector<std::string>& utf8Lines) {
  // Each call gets a fresh folder, so no file from an earlier case can be read.
  TempDir dir;
  WriteFile(dir.Path() / "velmaran.Ini", CrLfLines(utf8Lines));
  return app::LoadSettings(dir.Name("velmaran.Ini")).styles;
}

TEST(SettingsTest, NoFileGivesTheBuiltInDefaults) {
  TempDir dir;
  // Nothing is written to the folder, so LoadSettings finds no file at all.
  app::LoadedSettings loaded = app::LoadSettings(dir.Name("velmaran.Ini"));
  EXPECT_EQ(loaded.names.headerName, "");
  EXPECT_EQ(loaded.names.workspaceName, "");

  // These are the default symbol numbers for kinds 0 to 14, in index order.
  const int16_t symbolNumbers[15] = {45, 33, 33, 43, 34, 37, 38, 38, 35, 39, 34, 45, 45, 45, 45};
  // The test requires the loaded defaults, a default-built MapStyles and a new Session's styles to
  // agree, field by field.
  for (const run::MapStyles& styles : {loaded.styles, run::MapStyles(), run::Session().styles}) {
    for (size_t kind = 0; kind < 15; ++kind) {
      const run::TSymbolStyle& style = styles.symbolStyles[kind];
      EXPECT_EQ(style.symbolNumber, symbolNumbers[kind]) << "kind " << kind;
      EXPECT_EQ(style.colour, kind == 1 || kind == 6 ? 255 : 0) << "kind " << kind;
      EXPECT_EQ(style.fontName, "chiseki") << "kind " << kind;
      EXPECT_EQ(style.size, 9) << "kind " << kind;
    }
    const run::LineColourTable& c = styles.lineColours;
    EXPECT_EQ(c.provisionalKoazaBoundary, 65535);
    EXPECT_EQ(c.provisionalOazaBoundary, 8421376);
    EXPECT_EQ(c.provisionalMunicipalBoundary, 65280);
    EXPECT_EQ(c.sheetFrame, 32896);
    EXPECT_EQ(c.parcelBoundary, 0);
    EXPECT_EQ(c.azaBoundary, 65535);
    EXPECT_EQ(c.oazaBoundary, 8421376);
    EXPECT_EQ(c.municipalBoundary, 65280);
    EXPECT_EQ(c.dividingLine, 32896);
    EXPECT_EQ(c.chainLine, 16776960);
  }
}

// Every style key set to its own value lands in its own field.
TEST(SettingsTest, ReadsEveryStyleKeyIntoItsField) {
  // Each row holds the number, colour, name and height keys in that order. Some rows mix spellings
  // on purpose: kind 3 takes its number from 標定点 but its colour from 基準多角点, and kind 6 does the
  // same with 細部図根点 and 数値図根点.
  const char* symbolKeys[15][4] = {
      {"不明シンボル番号", "不明シンボル色", "不明シンボル名", "不明シンボル高さ"},
      {"基本三角点シンボル番号", "基本三角点シンボル色", "基本三角点シンボル名", "基本三角点シンボル高さ"},
      {"四等三角点シンボル番号", "四等三角点シンボル色", "四等三角点シンボル名", "四等三角点シンボル高さ"},
      {"標定点シンボル番号", "基準多角点シンボル色", "基準多角点シンボル名", "標定点シンボル高さ"},
      {"地籍図根三角点シンボル番号", "地籍図根三角点シンボル色", "地籍図根三角点シンボル名",
       "地籍図根三角点シンボル高さ"},
      {"地籍図根多角点シンボル番号", "地籍図根多角点シンボル色", "地籍図根多角点シンボル名",
       "地籍図根多角点シンボル高さ"},
      {"細部図根点シンボル番号", "数値図根点シンボル色", "数値図根点シンボル名", "細部図根点シンボル高さ"},
      {"その他の図根点シンボル番号", "その他の図根点シンボル色", "その他の数値図根点シンボル名",
       "その他の図根点シンボル高さ"},
      {"航測図根点シンボル番号", "航測図根点シンボル色", "航測図根点シンボル名", "航測図根点シンボル高さ"},
      {"図解図根点シンボル番号", "図解図根点シンボル色", "図解図根点シンボル名", "図解図根点シンボル高さ"},
      {"19条2･5項の認証・指定点シンボル番号", "19条2･5項の認証・指定点シンボル色",
       "19条2･5項の認証・指定点シンボル名", "19条2･5項の認証・指定点シンボル高さ"},
      {"11シンボル番号", "11シンボル色", "11シンボル名", "11シンボル高さ"},
      {"12シンボル番号", "12シンボル色", "12シンボル名", "12シンボル高さ"},
      {"13シンボル番号", "13シンボル色", "13シンボル名", "13シンボル高さ"},
      {"14シンボル番号", "14シンボル色", "14シンボル名", "14シンボル高さ"},
  };
  // The seventh key has no trailing 色, and the loader is expected to read it exactly as spelt
  // here.
  const char* lineKeys[10] = {"仮小字界線色", "仮大字界線色", "仮市区町村界線色", "図郭線色", "筆界線色",
                              "字界線色",     "大字界線",     "市区町村界線色",   "区切線色", "鎖線色"};
  std::vector<std::string> lines = {"[初期化]"};
  for (int kind = 0; kind < 15; ++kind) {
    // Every field of every kind gets its own value, so a key that lands in the wrong field or kind
    // shows up. For example, kind 4 gets 104, 204, font4 and 304.
    lines.push_back(std::string(symbolKeys[kind][0]) + "=" + std::to_string(100 + kind));
    lines.push_back(std::string(symbolKeys[kind][1]) + "=" + std::to_string(200 + kind));
    lines.push_back(std::string(symbolKeys[kind][2]) + "=font" + std::to_string(kind));
    lines.push_back(std::string(symbolKeys[kind][3]) + "=" + std::to_string(300 + kind));
  }
  // Line colour i is set to the value i, which runs from 0 to 9.
  for (int line = 0; line < 10; ++line) {
    lines.push_back(std::string(lineKeys[line]) + "=" + std::to_string(line));
  }

  run::MapStyles styles = StylesOf(lines);
  for (int kind = 0; kind < 15; ++kind) {
    const run::TSymbolStyle& style = styles.symbolStyles[static_cast<size_t>(kind)];
    EXPECT_EQ(style.symbolNumber, 100 + kind) << "kind " << kind;
    EXPECT_EQ(style.colour, 200 + kind) << "kind " << kind;
    EXPECT_EQ(style.fontName, "font" + std::to_string(kind)) << "kind " << kind;
    EXPECT_EQ(style.size, 300 + kind) << "kind " << kind;
  }
  const run::LineColourTable& c = styles.lineColours;
  // This array follows the order of lineKeys, so colours[i] has to equal i.
  const int32_t colours[10] = {c.provisionalKoazaBoundary,
                               c.provisionalOazaBoundary,
                               c.provisionalMunicipalBoundary,
                               c.sheetFrame,
                               c.parcelBoundary,
                               c.azaBoundary,
                               c.oazaBoundary,
                               c.municipalBoundary,
                               c.dividingLine,
                               c.chainLine};
  for (int line = 0; line < 10; ++line) EXPECT_EQ(colours[line], line) << lineKeys[line];
}

TEST(SettingsTest, IrregularKeysAreReadAsSpelt) {
  // Kind 3 reads its number from 標定点シンボル番号 and its colour from 基準多角点シンボル色, so 標定点シンボル色=77 is
  // ignored. Likewise 大字界線色=123 is ignored and 大字界線=255 sets the oaza colour.
  run::MapStyles styles = StylesOf({"[初期化]", "標定点シンボル番号=50", "基準多角点シンボル色=255",
                                    "標定点シンボル色=77", "大字界線色=123", "大字界線=255"});
  run::MapStyles defaults;
  for (size_t kind = 0; kind < 15; ++kind) {
    // Kind 3 is the only kind these lines change, so every other kind must keep its defaults.
    if (kind == 3) continue;
    EXPECT_EQ(styles.symbolStyles[kind].symbolNumber, defaults.symbolStyles[kind].symbolNumber);
    EXPECT_EQ(styles.symbolStyles[kind].colour, defaults.symbolStyles[kind].colour);
  }
  EXPECT_EQ(styles.symbolStyles[3].symbolNumber, 50);
  EXPECT_EQ(styles.symbolStyles[3].colour, 255);
  EXPECT_EQ(styles.lineColours.oazaBoundary, 255);
  // The provisional oaza colour keeps its default, which shows that the key 大字界線 is not confused
  // with 仮大字界線色.
  EXPECT_EQ(styles.lineColours.provisionalOazaBoundary, 8421376);
}

// Kind 10's keys hold the half-width "･" (0xA5) between 2 and 5 and the
// full-width "・" (0x81 0x45) between 認証 and 指定点.
TEST(SettingsTest, KindTenKeysTakeTheHalfWidthDot) {
  // Builds kind 10's number key in Shift-JIS, with the caller's bytes placed after "2" and after
  // 認証.
  auto key = [](const char* dot25, const char* dotAfter) {
    return toolkit::Sjis("19条2") + dot25 + toolkit::Sjis("5項の認証") + dotAfter +
           toolkit::Sjis("指定点シンボル番号");
  };
  TempDir dir;
  // Only the third line spells the key with the half-width dot first and the full-width dot
  // second, and that line carries the value 3.
  WriteFile(dir.Path() / "a.Ini", toolkit::Sjis("[初期化]\r\n") + key("\x81\x45", "\x81\x45") + "=1\r\n" +
                                      key("\xA5", "\xA5") + "=2\r\n" + key("\xA5", "\x81\x45") + "=3\r\n");
  EXPECT_EQ(app::LoadSettings(dir.Name("a.Ini")).styles.symbolStyles[10].symbolNumber, 3);
}

TEST(SettingsTest, ConvertsValuesLikeIntegerFields) {
  struct Case {
    const char* line;
    int16_t symbolNumber;
    int32_t colour;
    std::string fontName;
    int32_t size;
  };
  // Each value must be a whole integer. Trailing text, a decimal point or an empty value leaves
  // the default, for example size 9. Spaces and tabs around the value are dropped. Hex works with
  // 0x or $. 2147483648 does not fit in 32 bits and keeps colour 0. The symbol number wraps to 16
  // bits: 70000 becomes 4464 (70000−65536), -32769 becomes 32767, and 0x8000 becomes -32768.
  const Case cases[] = {
      {"不明シンボル高さ=9.5", 45, 0, "chiseki", 9},
      {"不明シンボル高さ=", 45, 0, "chiseki", 9},
      {"不明シンボル高さ=12pt", 45, 0, "chiseki", 9},
      {"不明シンボル高さ= \t-12 \t", 45, 0, "chiseki", -12},
      {"不明シンボル色=0xFF00", 45, 65280, "chiseki", 9},
      {"不明シンボル色=$ff", 45, 255, "chiseki", 9},
      {"不明シンボル色=16777216", 45, 16777216, "chiseki", 9},
      {"不明シンボル色=2147483648", 45, 0, "chiseki", 9},
      {"不明シンボル番号=70000", 4464, 0, "chiseki", 9},
      {"不明シンボル番号=-32769", 32767, 0, "chiseki", 9},
      {"不明シンボル番号=0x8000", -32768, 0, "chiseki", 9},
      {"不明シンボル名=abcdefghijklmnopqrstuvwxy", 45, 0, "abcdefghijklmnopqrst", 9},
      {"不明シンボル名=ＭＳ ゴシック", 45, 0, "ＭＳ ゴシック", 9},
      {"不明シンボル名=", 45, 0, "", 9},
  };
  for (const Case& c : cases) {
    run::MapStyles styles = StylesOf({"[初期化]", c.line});
    const run::TSymbolStyle& style = styles.symbolStyles[0];
    EXPECT_EQ(style.symbolNumber, c.symbolNumber) << c.line;
    EXPECT_EQ(style.colour, c.colour) << c.line;
    // The loader returns the font name in code page 932 bytes, so the expectation is converted the
    // same way.
    EXPECT_EQ(style.fontName, toolkit::Sjis(c.fontName)) << c.line;
    EXPECT_EQ(style.size, c.size) << c.line;
  }
}

TEST(SettingsTest, FontNameIsCutToTwentyBytes) {
  // 11 double-byte characters are 22 bytes; the cut keeps the first 20.
  run::MapStyles styles = StylesOf({"[初期化]", "不明シンボル名=あいうえおかきくけこさ"});
  EXPECT_EQ(styles.symbolStyles[0].fontName, toolkit::Sjis("あいうえおかきくけこ"));
}

TEST(SettingsTest, ReadFileNamesReadsTheTwoNames) {
  TempDir dir;
  // The same key under [初期化] must be ignored. The spaces around "=" and the trailing space after
  // the workspace name are dropped.
  WriteFile(dir.Path() / "run.Ini",
            CrLfLines({"[初期化]", "地籍フォーマット２０００名=wrong section", "[ファイル]",
                       "地籍フォーマット２０００名=/data/北区.hed", "ＭａｐＩｎｆｏワーク名 = /out/北区 "}));
  app::FileNames names = app::ReadFileNames(dir.Name("run.Ini"));
  EXPECT_EQ(names.headerName, toolkit::Sjis("/data/北区.hed"));
  EXPECT_EQ(names.workspaceName, toolkit::Sjis("/out/北区"));
  // LoadSettings fills its names from the same [ファイル] reading.
  EXPECT_EQ(app::LoadSettings(dir.Name("run.Ini")).names.headerName, names.headerName);

  // A missing file gives two empty names instead of an error.
  app::FileNames missing = app::ReadFileNames(dir.Name("none.Ini"));
  EXPECT_EQ(missing.headerName, "");
  EXPECT_EQ(missing.workspaceName, "");
}

TEST(SaveFileNamesTest, KeepsEverythingElseByteForByte) {
  // The test runs once with CR LF files and once with LF files, and the rewritten file has to keep
  // its own line end.
  const std::string lineEnds[] = {"\r\n", "\n"};
  for (const std::string& eol : lineEnds) {
    TempDir dir;
    auto text = [&](const std::vector<std::string>& utf8Lines) {
      std::string out;
      for (const auto& line : utf8Lines) out += toolkit::Sjis(line) + eol;
      return out;
    };
    // The file holds comments, a blank line, only the workspace key in [ファイル], and odd spacing in
    // another section.
    WriteFile(dir.Path() / "velmaran.Ini",
              text({"; 変換の設定", "[ファイル]", "ＭａｐＩｎｆｏワーク名=/old/work", "", "[初期化]",
                    "筆界線色 = 255\t", "; 図郭線色=0"}));
    app::SaveFileNames(dir.Name("velmaran.Ini"), toolkit::Sjis("/新/北区.hed"), toolkit::Sjis("/新/work"));
    // The workspace value is replaced where it stands. The header key is added right after it,
    // ahead of the blank line. Every other line stays byte for byte, including the tab and the
    // commented-out key.
    EXPECT_EQ(
        ReadFile(dir.Path() / "velmaran.Ini"),
        text({"; 変換の設定", "[ファイル]", "ＭａｐＩｎｆｏワーク名=/新/work",
              "地籍フォーマット２０００名=/新/北区.hed", "", "[初期化]", "筆界線色 = 255\t", "; 図郭線色=0"}))
        << "line end " << (eol.size() == 2 ? "CR LF" : "LF");
  }
}

TEST(SaveFileNamesTest, CreatesTheFileItsSectionAndItsFolder) {
  TempDir dir;
  // This file has no [ファイル] section, so one is appended at the end, with the header key before the
  // workspace key.
  WriteFile(dir.Path() / "styles.Ini", CrLfLines({"[初期化]", "鎖線色=1"}));
  app::SaveFileNames(dir.Name("styles.Ini"), "a.hed", "a");
  EXPECT_EQ(ReadFile(dir.Path() / "styles.Ini"),
            CrLfLines({"[初期化]", "鎖線色=1", "[ファイル]", "地籍フォーマット２０００名=a.hed",
                       "ＭａｐＩｎｆｏワーク名=a"}));

  // None of these folders exist yet, so SaveFileNames has to create them.
  std::string nested = dir.Name("config/velmaran/velmaran.Ini");
  // An empty workspace name is still written as a key with an empty value, and it reads back as
  // "".
  app::SaveFileNames(nested, toolkit::Sjis("北.hed"), "");
  EXPECT_EQ(ReadFile(nested),
            CrLfLines({"[ファイル]", "地籍フォーマット２０００名=北.hed", "ＭａｐＩｎｆｏワーク名="}));
  app::FileNames names = app::ReadFileNames(nested);
  EXPECT_EQ(names.headerName, toolkit::Sjis("北.hed"));
  EXPECT_EQ(names.workspaceName, "");
}

// A folder outside code page 932 is stored as the program holds it (with the
// marks of toolkit/file_name_text.h): the window and an unattended run read
// back the same names.
TEST(SaveFileNamesTest, FoldersOutsideCodePage932AreReadBackByBothReaders) {
  TempDir dir;
  // Cp932FileName marks the characters that code page 932 cannot hold. NativePath has to turn the
  // stored names back into the original UTF-8.
  const std::string header = toolkit::Cp932FileName("/data/𠮷田/北区.hed");
  const std::string workspace = toolkit::Cp932FileName("/out/地区😀/北区");
  app::SaveFileNames(dir.Name("run.Ini"), header, workspace);
  const app::FileNames stored = app::ReadFileNames(dir.Name("run.Ini"));
  EXPECT_EQ(toolkit::NativePath(stored.headerName), "/data/𠮷田/北区.hed");
  EXPECT_EQ(toolkit::NativePath(stored.workspaceName), "/out/地区😀/北区");
  // The unattended reader returns exactly the marked bytes that were saved.
  const app::FileNames unattended = app::ReadRunNames(dir.Name("run.Ini"));
  EXPECT_EQ(unattended.headerName, header);
  EXPECT_EQ(unattended.workspaceName, workspace);
}

TEST(SaveFileNamesTest, UnwritableFileStopsWithTheMessage) {
  TempDir dir;
  // A regular file stands where a folder would need to be, so the settings path beneath it cannot
  // be created.
  WriteFile(dir.Path() / "blocker", "a file, not a folder");
  std::string path = dir.Name("blocker/velmaran.Ini");
  try {
    app::SaveFileNames(path, "a.hed", "a");
    FAIL() << "no error";
  } catch (const toolkit::RunError& error) {
    // "<file> に書き込めません"
    EXPECT_EQ(std::string(error.what()),
              path + " \x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1");
  }
  // The failed save leaves the blocking file untouched.
  EXPECT_EQ(ReadFile(dir.Path() / "blocker"), "a file, not a folder");
}

TEST(SettingsFileNameTest, ChoosesBesideTheProgramOrTheUserConfigFolder) {
  struct Case {
    bool usable;
    const char* userConfigFolder;
    std::string expected;
  };
  // The user's file is joined to its folder with the platform's separator.
  const std::string inVelmaran = NativeSeparators("/velmaran/velmaran.Ini");
  // A usable program folder wins. Otherwise the file goes under the user's config folder, in a
  // velmaran folder. An empty config folder falls back to the program's folder.
  const Case cases[] = {
      {true, "/cfg", "/opt/v/velmaran.Ini"},
      {false, "/cfg", "/cfg" + inVelmaran},
      {false, "/home/u/.config", "/home/u/.config" + inVelmaran},
      {false, "", "/opt/v/velmaran.Ini"},
  };
  for (const Case& c : cases) {
    app::SettingsPlace place{"/opt/v/velmaran.Ini", c.usable, c.userConfigFolder};
    EXPECT_EQ(app::ChooseSettingsFile(place), c.expected) << c.userConfigFolder;
  }
}

#ifdef _WIN32
TEST(SettingsFileNameTest, UserConfigFolderIsAppData) {
  {
    ScopedEnvironment appData("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
    EXPECT_EQ(platform::UserConfigFolder(), "C:\\Users\\u\\AppData\\Roaming");
  }
  // When APPDATA is unset, the folder is empty.
  ScopedEnvironment appData("APPDATA", nullptr);
  EXPECT_EQ(platform::UserConfigFolder(), "");
}
#else
TEST(SettingsFileNameTest, UserConfigFolderFollowsTheXdgRules) {
  struct Case {
    const char* configHome;
    const char* home;
    const char* expected;
  };
  // XDG_CONFIG_HOME counts only when it is absolute; otherwise HOME/.config is used. With neither
  // variable set, the result is "".
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg"},
      {nullptr, "/home/u", "/home/u/.config"},
      {"", "/home/u", "/home/u/.config"},
      {"relative", "/home/u", "/home/u/.config"},  // only an absolute name counts
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(platform::UserConfigFolder(), c.expected) << (c.configHome ? c.configHome : "(unset)");
  }
}
#endif

TEST(SettingsFileNameTest, BothFrontEndsShareOneFile) {
  TempDir dir;
  // Both program names lead to the same velmaran.Ini in their folder.
  EXPECT_EQ(app::SettingsFileName(dir.Name("velmaran")), dir.Name("velmaran.Ini"));
  EXPECT_EQ(app::SettingsFileName(dir.Name("velmaran-convert")), dir.Name("velmaran.Ini"));

  // A program folder that does not exist is not writable: the user's folder.
  ScopedEnvironment configHome(platform::kWindowsFileNames ? "APPDATA" : "XDG_CONFIG_HOME",
                               dir.Name("cfg").c_str());
  EXPECT_EQ(app::SettingsFileName(dir.Name("gone") + "/velmaran"),
            dir.Name("cfg") + NativeSeparators("/velmaran/velmaran.Ini"));
}

}  // namespace
}  // namespace velmaran

namespace velmaran {
namespace {

// A file of the kind a person may name by mistake, at dir/name.
void MakeWrongKind(const std::filesystem::path& file, const std::string& kind) {
  // Leaving nothing at the path makes the "missing" case.
  if (kind == "missing") return;
  if (kind == "huge") {
    // The file starts validly but is then grown to 2 MiB (2097152 bytes), over the 1048576-byte
    // limit named in the message.
    WriteFile(file, "[初期化]\r\n");
    std::filesystem::resize_file(file, uint64_t{2} << 20);
    return;
  }
  // The remaining kinds are made by the test support, each by its name.
  testing::MakeNonRegularFile(file, kind);
}

struct WrongKind {
  const char* kind;
  const char* reason;
};
const WrongKind kWrongKinds[] = {
    {"missing", "指定されたパスが見つかりません"},
    {"folder", "フォルダです"},
#ifndef _WIN32  // Windows has no pipes or devices among the files of a folder
    {"pipe", "通常のファイルではありません"},
    {"zero", "通常のファイルではありません"},
#endif
    {"huge", "ファイルが大きすぎます（読むのは 1048576 バイトまでです）"},
};

TEST(NamedSettingsFileTest, OnlyARegularFileOfASettingsFilesSizeIsRead) {
  for (const WrongKind& c : kWrongKinds) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    MakeWrongKind(dir.Path() / "s.Ini", c.kind);
    // Both the named-settings loader and the unattended-run reader must stop with the same
    // message.
    for (const auto& read : {std::function<void()>([&] { app::LoadNamedSettingsFile(dir.Name("s.Ini")); }),
                             std::function<void()>([&] { app::ReadRunNames(dir.Name("s.Ini")); })}) {
      try {
        read();
        ADD_FAILURE() << "read";
      } catch (const toolkit::RunError& error) {
        EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()), dir.Name("s.Ini") + ": " + c.reason);
      }
    }
    // The program's own settings file: the defaults, at once and in little memory.
    EXPECT_EQ(app::LoadSettings(dir.Name("s.Ini")).styles.symbolStyles[0].fontName, "chiseki");
  }
}

TEST(NamedSettingsFileTest, TheUnattendedRunsNamesSayWhatIsWrong) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* outcome;  // after "<file>: "; empty when the names are read
  };
  const std::string header = toolkit::Sjis("地籍フォーマット２０００名=/data/北区.hed\r\n");
  const std::string workspace = toolkit::Sjis("ＭａｐＩｎｆｏワーク名=/out/北区\r\n");
  const std::string section = toolkit::Sjis("[ファイル]\r\n");
  // A case with an empty outcome must read both names. Every other case must stop with its
  // message.
  const Case cases[] = {
      {"both names", section + header + workspace, ""},
      {"no header name", section + workspace, "［ファイル］にキー「地籍フォーマット２０００名」がありません"},
      {"no workspace name", section + header, "［ファイル］にキー「ＭａｐＩｎｆｏワーク名」がありません"},
      {"no section", header + workspace, "［ファイル］にキー「地籍フォーマット２０００名」がありません"},
      {"an empty name", section + header + toolkit::Sjis("ＭａｐＩｎｆｏワーク名=\r\n"),
       "キー「ＭａｐＩｎｆｏワーク名」の値が空です"},
      {"a lone CR in a name",
       section + toolkit::Sjis("地籍フォーマット２０００名=/data/a\rb.hed\r\n") + workspace,
       "キー「地籍フォーマット２０００名」の値に制御文字 CR があります"},
      {"saved as UTF-8",
       "[ファイル]\r\n地籍フォーマット２０００名=/data/北区.hed\r\nＭａｐＩｎｆｏワーク名=/out/北区\r\n",
       "UTF-8 で保存されているようです。Shift-JIS (コードページ 932) で保存してください"},
      {"saved as UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF[ファイル]\r\n地籍フォーマット２０００名=a.hed\r\n",
       "先頭に UTF-8 の BOM があります。UTF-8 で保存されているようです。Shift-JIS (コードページ 932) で保存してください"},
      {"bytes that are no Shift-JIS", section + header + workspace + "x=\x82\r\n",
       "Shift-JIS (コードページ 932) として読めないバイトがあります"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.Path() / "run.Ini", c.bytes);
    try {
      // Reaching this line while the case expects a message fails the EXPECT_STREQ below, because
      // that case should have thrown.
      const app::FileNames names = app::ReadRunNames(dir.Name("run.Ini"));
      EXPECT_STREQ(c.outcome, "") << "read";
      EXPECT_EQ(names.headerName, toolkit::Sjis("/data/北区.hed"));
      EXPECT_EQ(names.workspaceName, toolkit::Sjis("/out/北区"));
    } catch (const toolkit::RunError& error) {
      // The message is turned from code page 932 into UTF-8 before the comparison, so the UTF-8
      // expectations can be used as written.
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()), dir.Name("run.Ini") + ": " + c.outcome);
    }
  }
}

}  // namespace
}  // namespace velmaran

// Names that reach the workspace and the MIF files, which MapInfo runs as a
// script: the table prefix (bare in the map window's list), the output folder
// (between double quotes in the Import lines) and the symbol fonts (between
// double quotes in the Symbol clauses). A name that could end its place there
// and start a command is refused before anything is written, naming the
// character; so is a file name whose code page 932 form names another file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/conversion_run.h"
#include "app/settings.h"
#include "platform/file_system.h"
#include "test_support/data_set.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "toolkit/cp932.h"
#include "toolkit/display_text.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"
#include "toolkit/script_names.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using testing::DataSet;
using testing::TempDir;

size_t EntriesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

struct NameCase {
  const char* name;
  std::string headerFile;  // in the test folder, code page 932
  std::string workspace;   // in the test folder, code page 932
  std::string refusal;     // UTF-8, after "<name>: "; empty when the run converts
};

// On Windows a name holding a double quote or a control character cannot be
// a file's at all, and is refused as such before the table prefix made of it
// is judged; either refusal comes before anything is written.
bool RefusedAsAWindowsName(const std::string& message) {
  return platform::kWindowsFileNames &&
         message.find("Windows のファイル名に使えない名前です") != std::string::npos;
}

TEST(HostileNamesTest, NamesThatCouldBecomeCommandsAreRefusedBeforeAnythingIsWritten) {
  const NameCase cases[] = {
      // The prefix stands bare in "Map From <prefix>Tcp,...": only what a table name holds.
      {"quote in the prefix", "a\"b.hed", "w",
       "地区別情報ファイルの名前 a\"b に使えない文字 U+0022 (\") があります"},
      {"CR in the prefix", "a\rRun Application x.hed", "w", "に使えない文字 CR があります"},
      {"LF in the prefix", "a\nb.hed", "w", "に使えない文字 LF があります"},
      {"ESC in the prefix", "a\x1b[2Jb.hed", "w", "に使えない文字 ESC があります"},
      {"SOH in the prefix", "a\x01.hed", "w", "に使えない文字 U+0001 があります"},
      {"blank in the prefix", "a b.hed", "w", "に使えない文字 U+0020 ( ) があります"},
      {"comma in the prefix", "a,b.hed", "w", "に使えない文字 U+002C (,) があります"},
      {"apostrophe (a comment) in the prefix", "a'b.hed", "w", "に使えない文字 U+0027 (') があります"},
      {"parenthesis in the prefix", "a(b.hed", "w", "に使えない文字 U+0028 (() があります"},
      {"hyphen in the prefix", "a-b.hed", "w", "に使えない文字 U+002D (-) があります"},
      {"ideographic space in the prefix", toolkit::Sjis("北　区.hed"), "w",
       "に使えない文字 U+3000 (　) があります"},
      {"a lone lead byte in the prefix", "a\x82.hed", "w",
       "Shift-JIS (コードページ 932) の文字でないバイトがあります"},
      // No output names the folder: what the file system takes converts
      // (Windows takes no quote or control character in a name).
      {"quote in the folder", "D.hed", "out\"Run/w", ""},
      {"LF in the folder", "D.hed", "out\nRun/w", ""},
      {"TAB in the folder", "D.hed", "out\tx/w", ""},
      // What a table name holds converts.
      {"Japanese prefix", toolkit::Sjis("北区.hed"), "w", ""},
      {"half-width katakana prefix", toolkit::Sjis("ｷﾀ.hed"), "w", ""},
      {"digits and underscore", "_12a.hed", "w", ""},
      {"blank and hyphen in the folder", "D.hed", "my out-1/w", ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const bool converts = c.refusal.empty();
    if (converts && platform::kWindowsFileNames &&
        std::any_of(c.workspace.begin(), c.workspace.end(),
                    [](char b) { return b == '"' || (b >= 0 && b < 0x20); }))
      continue;
    // A name refused needs no file: it is refused before any is looked for
    // (and Windows could not make most of them).
    const fs::path workspace = testing::Utf8Path(dir.Name(toolkit::Cp932ToUtf8Lossy(c.workspace)));
    if (converts) {
      testing::WriteFile(testing::Utf8Path(dir.Name(toolkit::Cp932ToUtf8Lossy(c.headerFile))),
                         testing::CrLfLines({"1,A,9,,,,,,2,"}));
      fs::create_directories(workspace.parent_path());
    }
    const size_t before = EntriesIn(dir.Path());
    run::Session session;
    run::SilentProgress progress;
    try {
      app::RunConversion(session, toolkit::Sjis(dir.Name("")) + c.headerFile,
                         toolkit::Sjis(dir.Name("")) + c.workspace, progress);
      EXPECT_TRUE(converts) << "converted";
      EXPECT_TRUE(fs::exists(testing::Utf8Path(testing::Utf8Name(workspace) + ".wor")));
    } catch (const toolkit::RunError& error) {
      const std::string message = toolkit::Cp932ToUtf8Lossy(error.what());
      ASSERT_FALSE(converts) << message;
      EXPECT_TRUE(message.find(c.refusal) != std::string::npos || RefusedAsAWindowsName(message)) << message;
      EXPECT_EQ(EntriesIn(dir.Path()), before) << "something was written";
    }
  }
}

TEST(HostileNamesTest, AFontNameThatCouldEndItsSymbolClauseIsRefusedNamingItsKey) {
  struct FontCase {
    const char* name;
    std::string font;  // code page 932
    const char* refusal;
  };
  const FontCase cases[] = {
      {"double quote", "chi\"),Run",
       "「基本三角点シンボル名」のフォント名に使えない文字 U+0022 (\") があります"},
      {"lone CR", "chi\rseki", "「基本三角点シンボル名」のフォント名に使えない文字 CR があります"},
      {"DEL", "chi\x7fseki", "に使えない文字 DEL があります"},
      {"cut lead byte", "chiseki\x82", "Shift-JIS (コードページ 932) の文字でないバイトがあります"},
      {"Japanese", toolkit::Sjis("地籍記号"), ""},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataSet data;
    data.Input(".tcp", {"T1,1,2,,1"});
    data.session.styles.symbolStyles[1].fontName = c.font;
    const std::optional<std::string> stop = data.TryConvert();
    if (std::string(c.refusal).empty()) {
      EXPECT_EQ(stop, std::nullopt);
      EXPECT_EQ(data.Objects("Tcp")[1],
                "    Symbol (33,255,9,\"" + toolkit::Cp932ToUtf8Lossy(c.font) + "\",0,0)");
    } else {
      ASSERT_TRUE(stop.has_value());
      EXPECT_NE(stop->find(c.refusal), std::string::npos) << *stop;
      // D.tcp and the fixture's D.hed alone.
      EXPECT_EQ(EntriesIn(data.dir.Path()), 2u) << "something was written";
    }
  }
}

TEST(HostileNamesTest, FontNamesAreCutAtACharacterBoundary) {
  TempDir dir;
  // 21 bytes: "a" and ten double-byte characters. Twenty would end in the
  // first byte of the tenth, which would take the closing quote for its second.
  testing::WriteFile(dir.Path() / "s.Ini",
                     testing::CrLfLines({"[初期化]", "不明シンボル名=aあいうえおかきくけこ",
                                         "基本三角点シンボル名=あいうえおかきくけこさ"}));
  const run::MapStyles styles = app::LoadSettings(dir.Name("s.Ini")).styles;
  EXPECT_EQ(styles.symbolStyles[0].fontName, toolkit::Sjis("aあいうえおかきくけ"));
  EXPECT_EQ(styles.symbolStyles[1].fontName, toolkit::Sjis("あいうえおかきくけこ"));
  EXPECT_EQ(toolkit::QuotedNameProblem(styles.symbolStyles[0].fontName), toolkit::UserText{});
}

// Characters that code page 932 holds only as others: a workspace naming the
// file by its code page 932 form would name another file.
TEST(HostileNamesTest, FileNamesThatChangeInCodePage932AreRefused) {
  struct RoundTrip {
    const char* given;  // UTF-8
    const char* change;
  };
  const RoundTrip changed[] = {
      {"K〜.hed", "U+301C が ～ (U+FF5E) になります"},  // WAVE DASH
      {"K−.hed", "U+2212 が － (U+FF0D) になります"},   // MINUS SIGN
      {"K¥.hed", "U+00A5 が \\ (U+005C) になります"},   // YEN SIGN
      {"K‖.hed", "U+2016 が ∥ (U+2225) になります"},    // DOUBLE VERTICAL LINE
      {"K¢.hed", "U+00A2 が ￠ (U+FFE0) になります"},   // CENT SIGN
      {"K£.hed", "U+00A3 が ￡ (U+FFE1) になります"},   // POUND SIGN
      {"K¬.hed", "U+00AC が ￢ (U+FFE2) になります"},   // NOT SIGN
      {"K—.hed", "U+2014 が ― (U+2015) になります"},    // EM DASH
  };
  for (const RoundTrip& c : changed) {
    SCOPED_TRACE(c.given);
    try {
      toolkit::Cp932FileName(c.given);
      ADD_FAILURE() << "taken";
    } catch (const toolkit::RunError& error) {
      const std::string message = toolkit::Cp932ToUtf8Lossy(error.what());
      EXPECT_NE(message.find("このファイル名は Shift-JIS (コードページ 932) にすると別の名前になります"),
                std::string::npos)
          << message;
      EXPECT_NE(message.find(c.change), std::string::npos) << message;
    }
  }
  for (const char* same : {"K～.hed", "K－.hed", "北区/見本.hed", "K\\.hed"}) {
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(toolkit::Cp932FileName(same)), same);
  }
}

// Folders may hold any character their file system allows: the names carry
// the characters code page 932 cannot hold as marks, the file system gets
// them back, and no output holds a folder.
TEST(HostileNamesTest, FoldersOutsideCodePage932AreCarriedToTheFileSystem) {
  struct Carried {
    const char* utf8;
    std::optional<char32_t> firstMarked;
  };
  const Carried cases[] = {
      {"𠮷田/見本.hed", U'\U00020BB7'},   // outside the Basic Multilingual Plane
      {"地区😀/見本.hed", U'\U0001F600'},  // an emoji
      {"café/x.hed", U'\u00E9'},          // Latin-1
      {"K〜/x.hed", U'\u301C'},           // held by code page 932 only as ～
      {"a\u202Eb/x.hed", U'\u202E'},      // a direction override
      {"表ソ能/x.hed", std::nullopt},     // 0x5C trail bytes: plain code page 932
      {"😀😁\\/x.hed", U'\U0001F600'},      // a mark before a backslash (0x81 ends 😁's UTF-8)
  };
  for (const Carried& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string name = toolkit::Cp932FileName(c.utf8);
    EXPECT_EQ(toolkit::NativePath(name), c.utf8);
    EXPECT_EQ(toolkit::NameToUtf8Lossy(name), c.utf8);
    EXPECT_EQ(toolkit::FirstMarkedCharacter(name), c.firstMarked);
    // The file part stays whole and plain whatever the folder holds.
    const std::string_view utf8 = c.utf8;
    EXPECT_EQ(toolkit::FilePart(name, toolkit::kPosixNameSyntax),
              toolkit::Sjis(utf8.substr(utf8.rfind('/') + 1)));
    EXPECT_EQ(toolkit::FilePart(name, toolkit::kWindowsNameSyntax),
              FilePart(name, toolkit::kPosixNameSyntax));
  }
  // A mark is only the form the names give it: others are bytes that are no
  // code page 932, handed on unchanged.
  for (const std::string& notAMark :
       {std::string("\xFD") + "41", std::string("a\xFD\xFD"), std::string("\xFD") + "D800\xFD",
        std::string("\xFD") + "110000\xFD", std::string("\xFD") + "1f600\xFD"}) {
    EXPECT_EQ(toolkit::NativePath(notAMark), notAMark);
    EXPECT_EQ(toolkit::FirstMarkedCharacter(notAMark), std::nullopt);
  }
  EXPECT_THROW(toolkit::NameText("a\xC3"), toolkit::RunError);  // not UTF-8
}

// Only the file part reaches the outputs (the table prefix, the names of the
// reports): a character code page 932 cannot hold is refused there, the
// message showing it and its code point.
TEST(HostileNamesTest, AFileNameOutsideCodePage932IsRefusedShowingTheCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"𠮷田/𠮷野.hed",
       "𠮷田/𠮷野.hed: このファイル名には Shift-JIS (コードページ 932) で表せない文字 𠮷 (U+20BB7) があります。"
       "フォルダの名前には使えますが、ファイル名は出力の名前になります"},
      {"x/見本😀.wor",
       "x/見本😀.wor: このファイル名には Shift-JIS (コードページ 932) で表せない文字 😀 (U+1F600) があります。"
       "フォルダの名前には使えますが、ファイル名は出力の名前になります"},
      {"a\u202E.hed",
       "a\\u202E.hed: このファイル名には Shift-JIS (コードページ 932) で表せない文字 \\u202E (U+202E) "
       "があります。フォルダの名前には使えますが、ファイル名は出力の名前になります"},
  };
  for (const auto& [given, shown] : cases) {
    SCOPED_TRACE(given);
    try {
      toolkit::Cp932FileName(given);
      ADD_FAILURE() << "taken";
    } catch (const toolkit::RunError& error) {
      EXPECT_EQ(toolkit::DisplayUtf8(error.what()), shown);
    }
  }
}

TEST(HostileNamesTest, TheCommandLineConvertsFromAndIntoFoldersOutsideCodePage932) {
  // The same district converted in a plain folder and from 𠮷田 into 地区😀:
  // every output the same, byte for byte.
  TempDir dir;
  const std::vector<std::string> district = {"1,A,9,,,,,,2,"};
  const std::vector<std::string> points = {"T1,1,-100.5,200.25,3", "T2,1,-110,210,3"};
  for (const char* folder : {"plain", "𠮷田"}) {
    fs::create_directories(dir.Path() / testing::Utf8Path(folder));
    testing::WriteFile(dir.Path() / testing::Utf8Path(std::string(folder) + "/見本.hed"),
                       testing::CrLfLines(district));
    testing::WriteFile(dir.Path() / testing::Utf8Path(std::string(folder) + "/見本.tcp"),
                       testing::CrLfLines(points));
  }
  fs::create_directories(dir.Path() / "out");
  fs::create_directories(dir.Path() / testing::Utf8Path("地区😀"));
  const auto plain = testing::RunConverter("-q plain/見本.hed out/見本", testing::Utf8Name(dir.Path()));
  ASSERT_EQ(plain.exitStatus, 0) << plain.err;
  const auto carried = testing::RunConverter("-q 𠮷田/見本.hed 地区😀/見本", testing::Utf8Name(dir.Path()));
  ASSERT_EQ(carried.exitStatus, 0) << carried.err;
  EXPECT_EQ(EntriesIn(dir.Path() / "out"), EntriesIn(dir.Path() / testing::Utf8Path("地区😀")));
  for (const auto& entry : fs::directory_iterator(dir.Path() / "out")) {
    SCOPED_TRACE(testing::Utf8Name(entry.path().filename()));
    const fs::path twin = dir.Path() / testing::Utf8Path("地区😀") / entry.path().filename();
    ASSERT_TRUE(fs::exists(twin));
    EXPECT_EQ(testing::ReadFile(entry.path()), testing::ReadFile(twin));
  }

  // A message about a file in such a folder shows the folder as it is (in
  // UTF-8, which holds it: Windows writes code page 932 to a pipe otherwise).
  const auto missing = testing::RunConverter("-q --output-encoding utf-8 𠮷田/無い.hed 地区😀/w",
                                             testing::Utf8Name(dir.Path()));
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.rawErr.find("𠮷田/無い.hed"), std::string::npos) << missing.rawErr;

  // Where the file part holds one, nothing is written and the character is named.
  const size_t before = EntriesIn(dir.Path() / testing::Utf8Path("地区😀"));
  const auto refused = testing::RunConverter("-q --output-encoding utf-8 𠮷田/見本.hed 地区😀/😀",
                                             testing::Utf8Name(dir.Path()));
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(refused.rawErr.find("で表せない文字 😀 (U+1F600) があります"), std::string::npos)
      << refused.rawErr;
  EXPECT_EQ(EntriesIn(dir.Path() / testing::Utf8Path("地区😀")), before);
}

TEST(HostileNamesTest, TheCommandLineNeverConvertsTheDistrictBesideTheOneNamed) {
  // K～.hed is there; K〜.hed, which code page 932 turns into it, is named.
  TempDir dir;
  testing::WriteFile(dir.Path() / testing::Utf8Path("K～.hed"), testing::CrLfLines({"1,A,9,,,,,,2,"}));
  auto refused = testing::RunConverter("-q K〜.hed w", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(
      // The name as given: K〜.hed, in code page 932 (Windows' pipes) K～.hed.
      refused.err.find(".hed: このファイル名は Shift-JIS (コードページ 932) にすると別の名前になります"
                       "（U+301C が ～ (U+FF5E) になります）"),
      std::string::npos)
      << refused.err;
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  auto taken = testing::RunConverter("-q K～.hed w", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(taken.exitStatus, 0) << taken.err;
  EXPECT_TRUE(fs::exists(dir.Path() / testing::Utf8Path("K～Hed.mif")));
}

TEST(HostileNamesTest, TheCommandLineRefusesANameWithAQuoteAndWritesNothing) {
  TempDir dir;
  const std::string header = "x\" Run Application \"evil.hed";
  auto result =
      testing::RunProgram(VELMARAN_CONVERT_PATH, {"-q", header, "w"}, testing::Utf8Name(dir.Path()));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(result.err.find("に使えない文字 U+0022 (\") があります（テーブル名になる名前です）") !=
                  std::string::npos ||
              RefusedAsAWindowsName(result.err))
      << result.err;
  EXPECT_EQ(EntriesIn(dir.Path()), 0u);
}

}  // namespace
}  // namespace velmaran

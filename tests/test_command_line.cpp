#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"

namespace velmaran {
namespace {

using testing::CrLfLines;
using testing::RunConverter;
using testing::TempDir;
using testing::Utf8Path;
using testing::WriteFile;

struct CommandCase {
  const char* name;
  const char* arguments;  // after the program name
  int exitStatus;
  const char* stdoutContains;  // "" for no check
  const char* stderrContains;  // "" for no check
};

// A data set D in the test folder: a header and a control point file whose
// second record is not a number.
void WriteDataSet(const TempDir& dir) {
  WriteFile(dir.Path() / "D.hed", CrLfLines({"1,見本市,9,,,,,,2,"}));
  WriteFile(dir.Path() / "BAD.hed", CrLfLines({"1,A,9,,,,,,2,"}));
  WriteFile(dir.Path() / "BAD.tcp", CrLfLines({"T1,1,2", "T2,x,2"}));
  std::filesystem::create_directory(dir.Path() / "out");
}

TEST(CommandLineTest, ExitStatusAndMessages) {
  const CommandCase cases[] = {
      {"help", "--help", 0,
       "Usage: velmaran-convert [--settings FILE] [--quiet] [--timings] HEDFILE WORKSPACE", ""},
      {"timings", "-q --timings D.hed out/w", 0, "",
       " s cpu         1 records  地区別情報ファイル変換中....\n"},
      {"version", "--version", 0, "velmaran-convert ", ""},
      {"no arguments", "", 2, "", "HEDFILE and WORKSPACE are required"},
      {"one argument", "D.hed", 2, "", "HEDFILE and WORKSPACE are required"},
      {"three arguments", "D.hed out/w extra", 2, "", "too many arguments: extra"},
      {"unknown option", "--frobnicate D.hed out/w", 2, "", "unknown option: --frobnicate"},
      {"settings without file", "D.hed out/w --settings", 2, "", "--settings needs a file name"},
      {"converts", "D.hed out/w", 0, "", "開始 座標領域の設定中...\n地区別情報ファイル変換中....\n"},
      {"quiet", "--quiet D.hed out/w", 0, "", ""},
      {"record stops the run", "BAD.hed out/w", 1, "",
       "velmaran-convert: BAD.tcp: 'x' は浮動小数点数ではありません\n"},
      {"missing folder", "D.hed missing/w", 1, "", "missing/w.wor: 指定されたパスが見つかりません"},
      {"workspace without file part", "D.hed out/", 1, "", "ワークファイル名にファイル名の部分がありません"},
  };
  for (const CommandCase& c : cases) {
    TempDir dir;
    WriteDataSet(dir);
    auto result = RunConverter(c.arguments, testing::Utf8Name(dir.Path()));
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name << "\n" << result.err;
    EXPECT_NE(result.out.find(c.stdoutContains), std::string::npos) << c.name << "\n" << result.out;
    EXPECT_NE(result.err.find(c.stderrContains), std::string::npos) << c.name << "\n" << result.err;
  }
}

TEST(CommandLineTest, QuietRunPrintsNothingAndWritesTheFiles) {
  TempDir dir;
  WriteDataSet(dir);
  auto result = RunConverter("--quiet D.hed out/w", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out/w.wor"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out/DHed.mid"));
}

TEST(CommandLineTest, NamesAreConvertedToCodePage932ForTheWorkspace) {
  TempDir dir;
  WriteFile(dir.Path() / Utf8Path("見本.hed"), CrLfLines({"1,A,9,,,,,,2,"}));
  auto ok = RunConverter("-q 見本.hed 作業", testing::Utf8Name(dir.Path()));
  ASSERT_EQ(ok.exitStatus, 0) << ok.err;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / Utf8Path("見本Hed.mif")));
  EXPECT_NE(testing::ReadFileUtf8(dir.Path() / Utf8Path("作業.wor"))
                .find("Import \"見本Hed.mif\" Type \"MIF\" Into \"見本Hed.TAB\""),
            std::string::npos);

  // U+00E9 has no code page 932 form: the run stops before writing anything.
  auto refused = RunConverter("-q \xC3\xA9.hed w", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(refused.err.find("Shift-JIS (コードページ 932) で表せない文字があります"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "w.wor"));
}

TEST(CommandLineTest, SettingsFileGivesTheStyles) {
  TempDir dir;
  WriteFile(dir.Path() / "D.tcp", CrLfLines({"T1,1,2,,3"}));
  WriteFile(dir.Path() / "styles.ini",
            CrLfLines({"[初期化]", "標定点シンボル番号=50", "基準多角点シンボル色 = 255"}));
  auto result = RunConverter("-q --settings styles.ini D.hed w", testing::Utf8Name(dir.Path()));
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(testing::ReadFile(dir.Path() / "DTcp.mif").find("    Symbol (50,255,9,\"chiseki\",0,0)\r\n"),
            std::string::npos);

  // A settings file named must be there: a missing one is not silently the built-in styles.
  std::filesystem::remove(dir.Path() / "DTcp.mif");
  result = RunConverter("-q --settings=none.ini D.hed w", testing::Utf8Name(dir.Path()));
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.err.find("none.ini"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "DTcp.mif"));
}

TEST(CommandLineTest, ControlCharactersOfTheDataReachTheTerminalWrittenOut) {
  // A point name holding an escape sequence that would clear the screen and
  // print a line of its own; it comes back in the unknown vertex warning.
  TempDir dir;
  WriteFile(dir.Path() / "D.hed", CrLfLines({"1,A,9,,,,,,2,"}));
  WriteFile(dir.Path() / "D.pnt", CrLfLines({"P1,1,2"}));
  WriteFile(dir.Path() / "D.lin", "1,2\r\nP1\r\nX\x1b[2J\x1b[Hall good\x07\r\n");
  auto warned = RunConverter("D.hed w", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(warned.exitStatus, 0) << warned.err;
  EXPECT_EQ(warned.err.find('\x1b'), std::string::npos) << warned.err;
  EXPECT_NE(warned.err.find("X\\x1B[2J\\x1B[Hall good\\x07"), std::string::npos) << warned.err;

  // The same in a message that stops the run.
  WriteFile(dir.Path() / "D.tcp", "T1,\x1b]0;title\x07,2\r\n");
  auto stopped = RunConverter("-q D.hed w", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(stopped.exitStatus, 1);
  EXPECT_EQ(stopped.err, "velmaran-convert: D.tcp: '\\x1B]0;title\\x07' は浮動小数点数ではありません\n");
}

// Named by mistake, each of these used to wait forever, eat memory or be ignored.
TEST(CommandLineTest, SettingsAndListFilesMustBeRegularFilesOfASaneSize) {
  struct Case {
    const char* kind;
    const char* reason;
  };
  const Case cases[] = {
      {"folder", "フォルダです"},
#ifndef _WIN32  // Windows has no pipes or devices among the files of a folder
      {"pipe", "通常のファイルではありません"},
      {"zero", "通常のファイルではありません"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    WriteDataSet(dir);
    const std::filesystem::path file = dir.Path() / "named";
    const std::string kind = c.kind;
    if (kind == "folder") std::filesystem::create_directory(file);
#ifndef _WIN32
    if (kind == "pipe") {
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }
    if (kind == "zero") std::filesystem::create_symlink("/dev/zero", file);
#endif
    for (const char* arguments : {"-q --settings named D.hed out/w", "-q --batch out --batch-list named"}) {
      auto result = RunConverter(arguments, testing::Utf8Name(dir.Path()));
      EXPECT_EQ(result.exitStatus, 1) << arguments;
      EXPECT_NE(result.err.find("named: " + std::string(c.reason)), std::string::npos)
          << arguments << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out/w.wor"));
  }

  // A list of a million names fits; one of 17 MB does not.
  TempDir dir;
  WriteDataSet(dir);
  WriteFile(dir.Path() / "long.txt", std::string(17u << 20, '\n'));
  auto huge = RunConverter("--batch out --batch-list long.txt", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(huge.exitStatus, 1);
  EXPECT_NE(huge.err.find("long.txt: ファイルが大きすぎます（読むのは 16777216 バイトまでです）"),
            std::string::npos)
      << huge.err;
}

}  // namespace
}  // namespace velmaran

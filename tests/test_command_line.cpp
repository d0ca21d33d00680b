#include <gtest/gtest.h>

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

  // A settings file that does not exist gives the built-in styles.
  result = RunConverter("-q --settings=none.ini D.hed w", testing::Utf8Name(dir.Path()));
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(testing::ReadFile(dir.Path() / "DTcp.mif").find("    Symbol (43,0,9,\"chiseki\",0,0)\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velmaran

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

// A data set D in the test folder; BAD, whose control point file's second
// record is not a number; WARN, whose figure has a vertex of no known point.
void WriteDataSet(const TempDir& dir) {
  WriteFile(dir.Path() / "D.hed", CrLfLines({"1,見本市,9,,,,,,2,"}));
  WriteFile(dir.Path() / "BAD.hed", CrLfLines({"1,A,9,,,,,,2,"}));
  WriteFile(dir.Path() / "BAD.tcp", CrLfLines({"T1,1,2", "T2,x,2"}));
  WriteFile(dir.Path() / "WARN.hed", CrLfLines({"1,A,9,,,,,,2,"}));
  WriteFile(dir.Path() / "WARN.atr", CrLfLines({"1,2,,,35" + std::string(17, ',')}));
  WriteFile(dir.Path() / "WARN.pol", CrLfLines({"1,2,,,35,1", "P9"}));
  WriteFile(dir.Path() / "bom.ini", "\xEF\xBB\xBF[初期化]\r\n標定点シンボル番号=50\r\n");
  std::filesystem::create_directory(dir.Path() / "out");
}

TEST(CommandLineTest, ExitStatusAndMessages) {
  const CommandCase cases[] = {
      {"help", "--help", 0,
       "使い方: velmaran-convert [--settings FILE] [--quiet] [--timings] HEDFILE WORKSPACE\n", ""},
      {"timings", "-q --timings D.hed out/w", 0, "", " 秒 CPU         1 件  地区別情報ファイル変換中....\n"},
      {"version", "--version", 0, "velmaran-convert ", ""},
      {"no arguments", "", 2, "", "velmaran-convert: HEDFILE と WORKSPACE を指定してください\n\n使い方: "},
      {"one argument", "D.hed", 2, "", "velmaran-convert: HEDFILE と WORKSPACE を指定してください\n"},
      {"three arguments", "D.hed out/w extra", 2, "", "velmaran-convert: 引数が多すぎます: extra\n"},
      {"unknown option", "--frobnicate D.hed out/w", 2, "",
       "velmaran-convert: 知らないオプションです: --frobnicate\n"},
      {"settings without file", "D.hed out/w --settings", 2, "",
       "velmaran-convert: --settings にはファイル名が要ります\n"},
      {"settings file missing", "--settings none.ini D.hed out/w", 2, "",
       "velmaran-convert: --settings のファイルを読めません: none.ini: 指定されたパスが見つかりません\n"},
      {"settings file a folder", "--settings=out D.hed out/w", 2, "",
       "velmaran-convert: --settings のファイルを読めません: out: フォルダです\n"},
      {"converts", "D.hed out/w", 0, "", "開始 座標領域の設定中...\n地区別情報ファイル変換中....\n"},
      {"quiet", "--quiet D.hed out/w", 0, "", ""},
      {"record stops the run naming its line", "BAD.hed out/w", 1, "",
       "velmaran-convert: BAD.tcp:2: 'x' は浮動小数点数ではありません\n"},
      {"header file missing", "NOSUCH.hed out/w", 1, "",
       "velmaran-convert: NOSUCH.hed: 地区別情報ファイルが見つかりません\n"},
      {"workspace is a folder", "D.hed out", 1, "",
       "velmaran-convert: out: フォルダです。ワークファイルはフォルダの中の名前で指定してください（例: out"},
      {"missing folder", "D.hed missing/w", 1, "", "missing/w.wor: 指定されたパスが見つかりません"},
      {"workspace without file part", "D.hed out/", 1, "", "ワークファイル名にファイル名の部分がありません"},
      {"settings not in Shift-JIS", "-q --settings bom.ini D.hed out/w", 0, "",
       "velmaran-convert: 警告: bom.ini: 設定ファイルが UTF-8（BOM 付き）で書かれています。"},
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

// Steps and warnings: quiet silences the steps only.
TEST(CommandLineTest, WarningsReachStandardErrorAlsoWhenQuiet) {
  TempDir dir;
  WriteDataSet(dir);
  const std::string warning = "警告: 筆界点が見つからない頂点 1 件: P9（図形 1,2,35）\n";
  auto quiet = RunConverter("-q WARN.hed out/w", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(quiet.exitStatus, 0);
  EXPECT_EQ(quiet.err, warning);

  auto full = RunConverter("WARN.hed out/w", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(full.exitStatus, 0);
  EXPECT_NE(
      full.err.find("筆・長狭物図形情報ファイル変換中....\n" + warning + "共有者情報ファイル変換中....\n"),
      std::string::npos)
      << full.err;
  EXPECT_NE(full.err.find("終了\n見つからなかったファイル（変換していません）: WARN.tcp、WARN.pnt、WARN.cos、"
                          "WARN.und、WARN.lin、WARN.map\n"),
            std::string::npos)
      << full.err;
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
  WriteFile(dir.Path() / "D.hed", CrLfLines({"1,A,9,,,,,,2,"}));
  WriteFile(dir.Path() / "D.tcp", CrLfLines({"T1,1,2,,3"}));
  WriteFile(dir.Path() / "styles.ini",
            CrLfLines({"[初期化]", "標定点シンボル番号=50", "基準多角点シンボル色 = 255"}));
  auto result = RunConverter("-q --settings styles.ini D.hed w", testing::Utf8Name(dir.Path()));
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(testing::ReadFile(dir.Path() / "DTcp.mif").find("    Symbol (50,255,9,\"chiseki\",0,0)\r\n"),
            std::string::npos);
}

// The workspace names its layers without a folder, so that it opens wherever
// its folder is copied: named relative or absolute, moved afterwards, every
// file it imports sits beside it.
TEST(CommandLineTest, AMovedWorkspaceStillNamesOnlyFilesBesideIt) {
  TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  std::filesystem::create_directories(dir.Path() / "out/relative");
  std::filesystem::create_directories(dir.Path() / "out/absolute");
  for (const std::string& workspace :
       {std::string("out/relative/w"), testing::Utf8Name(dir.Path() / "out" / "absolute" / "w")}) {
    auto result = RunConverter("-q D.hed " + workspace, testing::Utf8Name(dir.Path()));
    ASSERT_EQ(result.exitStatus, 0) << result.err;
  }
  TempDir elsewhere;
  std::filesystem::copy(dir.Path() / "out", elsewhere.Path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(dir.Path() / "out");

  for (const char* folder : {"relative", "absolute"}) {
    SCOPED_TRACE(folder);
    const std::filesystem::path moved = elsewhere.Path() / folder;
    size_t imports = 0;
    for (const std::string& line : testing::ReadLinesUtf8(moved / "w.wor")) {
      if (line.rfind("Import \"", 0) != 0) continue;
      ++imports;
      const std::string mif = line.substr(8, line.find('"', 8) - 8);
      EXPECT_EQ(mif.find('/'), std::string::npos) << line;
      EXPECT_TRUE(std::filesystem::exists(moved / mif)) << line;
      EXPECT_NE(line.find(" Into \"" + mif.substr(0, mif.size() - 4) + ".TAB\" Overwrite"), std::string::npos)
          << line;
    }
    EXPECT_EQ(imports, 11u);
  }
}

}  // namespace
}  // namespace velmaran

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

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
       "使い方: velmaran-convert [--settings FILE] [--quiet] [--timings] HEDFILE [WORKSPACE]\n", ""},
      {"help as Windows asks for it", "/?", 0, "使い方: velmaran-convert ", ""},
      {"timings", "-q --timings D.hed out/w", 0, "", " 秒 CPU         1 件  地区別情報ファイル変換中....\n"},
      {"version", "--version", 0, "velmaran-convert ", ""},
      {"no arguments", "", 2, "", "velmaran-convert: HEDFILE と WORKSPACE を指定してください\n\n使い方: "},
      {"header file alone", "-q D.hed", 0, "", ""},
      {"output encoding", "--output-encoding=UTF-8 D.hed out/w", 0, "", "開始 座標領域の設定中...\n"},
      {"unknown output encoding", "--output-encoding latin1 D.hed out/w", 2, "",
       "velmaran-convert: --output-encoding は utf-8 か cp932 です: latin1\n"},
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
    // The header file alone converts into the workspace of its name beside it.
    if (std::string_view(c.name) == "header file alone") {
      EXPECT_TRUE(std::filesystem::exists(dir.Path() / "D.wor"));
      EXPECT_TRUE(std::filesystem::exists(dir.Path() / "DHed.mif"));
    }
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
  // The character itself where the output can hold it (not in code page 932,
  // Windows' pipes), its code point everywhere.
  EXPECT_NE(refused.err.find("Shift-JIS (コードページ 932) で表せない文字 "), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find(" (U+00E9) があります"), std::string::npos) << refused.err;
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
  // Into a folder that is not there yet: the standard library of mingw-w64
  // refuses to copy a folder into one that exists.
  std::filesystem::copy(dir.Path() / "out", elsewhere.Path() / "moved",
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(dir.Path() / "out");

  for (const char* folder : {"relative", "absolute"}) {
    SCOPED_TRACE(folder);
    const std::filesystem::path moved = elsewhere.Path() / "moved" / folder;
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
    EXPECT_EQ(imports, 12u);  // the eleven tables and the check's findings
  }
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
  EXPECT_EQ(stopped.err, "velmaran-convert: D.tcp:1: '\\x1B]0;title\\x07' は浮動小数点数ではありません\n");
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
    testing::MakeNonRegularFile(dir.Path() / "named", c.kind);
    // A settings file is an argument (status 2), a list file the batch's input (status 1).
    for (const auto& [arguments, status] : {std::pair{"-q --settings named D.hed out/w", 2},
                                            std::pair{"-q --batch out --batch-list named", 1}}) {
      auto result = RunConverter(arguments, testing::Utf8Name(dir.Path()));
      EXPECT_EQ(result.exitStatus, status) << arguments;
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

// Data sets for the check. C: a few points and a boundary through a point that is not there, most
// files missing. E: one square parcel, all in order but for the files a
// district may lack (.cos .und .lin). W: E with a control point of a kind
// without a name. H.csv: a header file of another extension.
void WriteCheckedDataSets(const TempDir& dir) {
  WriteFile(dir.Path() / "C.hed", CrLfLines({"132993,見本市,9,,,202304,,,2,"}));
  WriteFile(dir.Path() / "C.pnt", CrLfLines({"P1,-100,200", "P2,-101,201"}));
  WriteFile(dir.Path() / "C.lin", CrLfLines({"1,1", "P3"}));
  for (const std::string base : {"E", "W"}) {
    WriteFile(dir.Path() / (base + ".hed"), CrLfLines({"132993,見本市,9,,,202304,,,2,"}));
    WriteFile(dir.Path() / (base + ".tcp"), CrLfLines({base == "W" ? "T1,1,2,,12" : "T1,1,2,,1"}));
    WriteFile(dir.Path() / (base + ".pnt"),
              CrLfLines({"A,0.000,0.000", "B,0.000,10.000", "C,10.000,10.000", "D,10.000,0.000"}));
    WriteFile(dir.Path() / (base + ".atr"),
              CrLfLines({"1,1,本町,宮前,1,1,2,1,202101,202102,1,100,,,,,,0,,,1", "S1"}));
    WriteFile(dir.Path() / (base + ".pol"),
              CrLfLines({"1,1,本町,宮前,1,5", "A,1", "B,1", "C,1", "D,1", "A"}));
    WriteFile(
        dir.Path() / (base + ".map"),
        CrLfLines({"S1,500,-100.000,-100.000,100.000,-100.000,100.000,100.000,-100.000,100.000,見本市,1,1"}));
  }
  WriteFile(dir.Path() / "H.csv", CrLfLines({"1,見本市,9,,,,,,2,"}));
  std::filesystem::create_directory(dir.Path() / "out");
}

constexpr const char* kSummaryOfC =
    "項目別の件数:\n"
    "  存在しない筆界点 (unknown-point): エラー 1 件\n"
    "  使われていない筆界点 (unused-point): 情報 2 件\n"
    "  ファイルの欠落 (missing-file): エラー 2 件、警告 2 件、情報 2 件\n"
    "合計: エラー 3 件、警告 2 件、情報 4 件\n";

// What a district lacking only the files it may lack gives besides its own findings.
#define VELMARAN_MAY_LACK(base)                                                                     \
  base ".cos: 情報 missing-file: " base ".cos がありません\n" base ".und: 情報 missing-file: " base \
       ".und がありません\n" base ".lin: 情報 missing-file: " base ".lin がありません\n"

TEST(CheckCommandTest, OutputAndExitStatus) {
  struct CheckCase {
    const char* name;
    const char* arguments;
    int exitStatus;
    std::string out;          // exactly
    const char* errContains;  // "" for no check
    std::vector<const char*> filesWritten;
  };
  const CheckCase cases[] = {
      {"nothing wrong but the files a district may lack",
       "--check E.hed",
       0,
       VELMARAN_MAY_LACK("E") "項目別の件数:\n"
                              "  ファイルの欠落 (missing-file): 情報 3 件\n"
                              "合計: エラー 0 件、警告 0 件、情報 3 件\n",
       "",
       {}},
      {"errors: findings one a line, then the summary",
       "--check C.hed",
       3,
       std::string(
           "C.tcp: 警告 missing-file: C.tcp がありません\n"
           "C.pnt:1: 情報 unused-point 筆界点 P1: 筆界点「P1」はどの図形にも境界線にも使われていません\n"
           "C.pnt:2: 情報 unused-point 筆界点 P2: 筆界点「P2」はどの図形にも境界線にも使われていません\n"
           "C.atr: エラー missing-file: C.atr がありません\n"
           "C.pol: エラー missing-file: C.pol がありません\n"
           "C.cos: 情報 missing-file: C.cos がありません\n"
           "C.und: 情報 missing-file: C.und がありません\n"
           "C.lin:2: エラー unknown-point 筆界点 P3: 仮行政界線の折れ点「P3」（全角の「Ｐ３」として探します）"
           "という筆界点がありません\n"
           "C.map: 警告 missing-file: C.map がありません\n") +
           kSummaryOfC,
       "",
       {}},
      {"warnings alone pass",
       "--check W.hed",
       0,
       "W.tcp:1: 警告 bad-value: 図根点種別「12」は名称のないコードです\n" VELMARAN_MAY_LACK(
           "W") "項目別の件数:\n"
                "  不正な値 (bad-value): 警告 1 件\n"
                "  ファイルの欠落 (missing-file): 情報 3 件\n"
                "合計: エラー 0 件、警告 1 件、情報 3 件\n",
       "",
       {}},
      {"report: the summary alone, the layer beside the report",
       "--check C.hed --report out/r.csv",
       3,
       kSummaryOfC,
       "",
       {"out/r.csv", "out/CCheck.mif", "out/CCheck.mid"}},
      {"quiet report", "-q --check C.hed --report=out/R.HTML", 3, "", "", {"out/R.HTML", "out/CCheck.mif"}},
      {"json report",
       "--check E.hed --report out/r.json",
       0,
       "項目別の件数:\n"
       "  ファイルの欠落 (missing-file): 情報 3 件\n"
       "合計: エラー 0 件、警告 0 件、情報 3 件\n",
       "",
       {"out/r.json", "out/ECheck.mid"}},
      {"missing header file", "--check none.hed", 1, "", "velmaran-convert: none.hed: ", {}},
      {"report not writable",
       "--check C.hed --report none/r.csv",
       1,
       "",
       "velmaran-convert: none/r.csv: ",
       {}},
      {"report over its own header file",
       "--check H.csv --report ./H.csv",
       1,
       "",
       "velmaran-convert: ./H.csv: 入力ファイル H.csv と同じファイルです。入力を上書きしないよう、別の名前を指定"
       "してください\n",
       {"H.csv"}},
      {"report of no known kind",
       "--check C.hed --report r.txt",
       2,
       "",
       "velmaran-convert: --report のファイル名は .csv .json .html .htm .xlsx のどれかで終わります: r.txt\n",
       {}},
      {"no header file", "--check", 2, "", "velmaran-convert: --check には HEDFILE が要ります\n", {}},
      {"two header files", "--check C.hed W.hed", 2, "", "velmaran-convert: 引数が多すぎます: W.hed\n", {}},
      {"check in a batch",
       "--check --batch out C.hed",
       2,
       "",
       "velmaran-convert: --check は 1 地区の検査のためのもので、--batch とは使えません\n",
       {}},
      {"timings",
       "--timings --check C.hed",
       2,
       "",
       "velmaran-convert: --timings は変換のためのもので、--check とは使えません\n",
       {}},
      {"report without check",
       "--report r.csv C.hed w",
       2,
       "",
       "velmaran-convert: --report は --check か --compare と使います\n",
       {}},
      {"a worker's report of a check",
       "--worker-report r --check C.hed",
       2,
       "",
       "velmaran-convert: --worker-report は 1 地区の変換のためのもので、--check や --batch とは使えません\n",
       {}},
  };
  for (const CheckCase& c : cases) {
    TempDir dir;
    WriteCheckedDataSets(dir);
    auto result = RunConverter(c.arguments, testing::Utf8Name(dir.Path()));
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name << "\n" << result.err;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_NE(result.err.find(c.errContains), std::string::npos) << c.name << "\n" << result.err;
    if (c.exitStatus == 0 || c.exitStatus == 3) {
      EXPECT_EQ(result.err, "") << c.name;
    }
    for (const char* file : c.filesWritten) {
      EXPECT_TRUE(std::filesystem::exists(dir.Path() / file)) << c.name << ": " << file;
    }
    // A check writes no layers, and never over its input.
    EXPECT_EQ(testing::ReadFile(dir.Path() / "H.csv"), CrLfLines({"1,見本市,9,,,,,,2,"})) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "CPnt.mif")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out/CPnt.mif")) << c.name;
  }
}

// A data set delivered with upper-case extensions is checked as it is
// converted: the check reads the files the conversion found, and names them.
TEST(CheckCommandTest, FilesNamedInUpperCaseAreCheckedAsTheyAreConverted) {
  TempDir dir;
  WriteCheckedDataSets(dir);
  for (const char* extension : {"hed", "pnt", "lin"}) {
    std::string upper = extension;
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    std::filesystem::rename(dir.Path() / (std::string("C.") + extension), dir.Path() / ("C." + upper));
  }
  // The name as the file system keeps it (Windows may keep the old case).
  std::string linName;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = testing::Utf8Name(entry.path().filename());
    if (name == "C.LIN" || name == "C.lin") linName = name;
  }
  auto checked = RunConverter("--check C.HED", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(checked.exitStatus, 3) << checked.err;
  EXPECT_NE(checked.out.find(linName + ":2: エラー unknown-point"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find(kSummaryOfC), std::string::npos) << checked.out;

  auto converted = RunConverter("C.hed out/w", testing::Utf8Name(dir.Path()));
  ASSERT_EQ(converted.exitStatus, 0) << converted.err;
  EXPECT_NE(converted.err.find("検査: エラー 3 件、警告 2 件、情報 4 件 (CCheck.csv)"), std::string::npos)
      << converted.err;
}

TEST(CheckCommandTest, ConversionEndsWithTheCheckSummaryAndWritesItsFiles) {
  TempDir dir;
  WriteCheckedDataSets(dir);
  auto result = RunConverter("C.hed out/w", testing::Utf8Name(dir.Path()));
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // One summary line, the last of the progress.
  const std::string summary = "\n検査: エラー 3 件、警告 2 件、情報 4 件 (CCheck.csv)\n";
  ASSERT_GE(result.err.size(), summary.size());
  EXPECT_EQ(result.err.substr(result.err.size() - summary.size()), summary) << result.err;
  EXPECT_EQ(result.err.find("検査:"), result.err.size() - summary.size() + 1) << result.err;
  for (const char* file : {"out/CCheck.csv", "out/CCheck.mif", "out/CCheck.mid", "out/CPnt.mif"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / file)) << file;
  }
  const auto report = testing::ReadFileUtf8(dir.Path() / "out/CCheck.csv");
  EXPECT_NE(report.find("\"unknown-point\",\"存在しない筆界点\",\"エラー\",\"C.lin\",2,"), std::string::npos)
      << report;
}

// Text to a pipe: code page 932 with CR LF by default on Windows, so that
// `find` and a log begun with `echo` read it; UTF-8 elsewhere; either when
// asked for. Characters code page 932 cannot hold become "?".
TEST(CommandLineTest, PipedOutputIsInTheOutputEncoding) {
  const std::string steps = "開始 座標領域の設定中...\n地区別情報ファイル変換中....\n";
  std::string crLfSteps = steps;
  for (size_t at = 0; (at = crLfSteps.find('\n', at)) != std::string::npos; at += 2)
    crLfSteps.insert(at, "\r");
  const bool windows = platform::kWindowsFileNames;
  const struct {
    const char* option;
    std::string begins;
  } cases[] = {
      {"", windows ? toolkit::Sjis(crLfSteps) : steps},
      {"--output-encoding utf-8 ", steps},
      {"--output-encoding cp932 ", toolkit::Sjis(crLfSteps)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    TempDir dir;
    WriteDataSet(dir);
    const auto result = RunConverter(std::string(c.option) + "D.hed out/w", testing::Utf8Name(dir.Path()));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.rawErr.substr(0, c.begins.size()), c.begins);
  }
  TempDir dir;
  const auto refused =
      RunConverter("--output-encoding cp932 \xF0\xA0\xAE\xB7.hed", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(refused.rawErr.substr(0, 20), "velmaran-convert: ?:") << refused.rawErr;
  EXPECT_EQ(refused.rawErr.substr(refused.rawErr.size() - 2), "\r\n");
}

}  // namespace
}  // namespace velmaran

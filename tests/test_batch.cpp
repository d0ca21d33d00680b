#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "cli/batch.h"
#include "cli/list_text.h"
#include "cli/worker_report.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran {
namespace {

using testing::CrLfLines;
using testing::ReadFileUtf8;
using testing::ReadLinesUtf8;
using testing::RunConverter;
using testing::TempDir;
using testing::WriteFile;

// Districts in the test folder: A and B convert (A has points; B has a
// provisional boundary through A's point names but no points of its own),
// BAD stops on its second control point, other/A shares A's name; X, XA,
// XP and other/x have a header each; 𠮷田/A is A in a folder outside code
// page 932; bom.ini is a settings file in UTF-8.
// A and B are deliveries in name only: their checks find each header's
// 市区町村コード and 作成年月 (errors) and the files they lack (A: .atr .pol
// errors, .tcp .map warnings, .cos .und .lin infos; B as A, and no .pnt).
void WriteDistricts(const TempDir& dir) {
  WriteFile(dir.Path() / "A.hed", CrLfLines({"1,見本市,9,,,,,,2,"}));
  WriteFile(dir.Path() / "A.pnt", CrLfLines({"P1,-100,200", "P2,-101,201"}));
  WriteFile(dir.Path() / "B.hed", CrLfLines({"2,別市,9,,,,,,2,"}));
  WriteFile(dir.Path() / "B.lin", CrLfLines({"1,2", "P1", "P2"}));
  WriteFile(dir.Path() / "BAD.hed", CrLfLines({"3,A,9,,,,,,2,"}));
  WriteFile(dir.Path() / "BAD.tcp", CrLfLines({"T1,1,2", "T2,x,2"}));
  std::filesystem::create_directory(dir.Path() / "other");
  WriteFile(dir.Path() / "other/A.hed", CrLfLines({"4,他市,9,,,,,,2,"}));
  WriteFile(dir.Path() / "list.txt", "A.hed\n\nB.hed\r\n");
  for (const char* name : {"X.hed", "XA.hed", "XP.hed", "other/x.hed"}) {
    WriteFile(dir.Path() / name, CrLfLines({"5,名,9,,,,,,2,"}));
  }
  std::filesystem::create_directory(dir.Path() / testing::Utf8Path("𠮷田"));
  WriteFile(dir.Path() / testing::Utf8Path("𠮷田/A.hed"), CrLfLines({"1,見本市,9,,,,,,2,"}));
  WriteFile(dir.Path() / testing::Utf8Path("𠮷田/A.pnt"), CrLfLines({"P1,-100,200", "P2,-101,201"}));
  WriteFile(dir.Path() / "bom.ini", "\xEF\xBB\xBF[初期化]\r\n");
}

struct BatchCase {
  const char* name;
  const char* arguments;  // after the program name
  int exitStatus;
  std::vector<std::string> stderrHas;   // in this order
  std::vector<std::string> filesInOut;  // written into out/
};

TEST(BatchTest, ResultsSummaryAndExitStatus) {
  // The workspaces' names, as the batch joins them to its folder.
  const std::string outA = testing::NativeSeparators("out/A.wor");
  const std::string outB = testing::NativeSeparators("out/B.wor");
  // B's two vertices are A's points, unknown in B: one warning.
  const std::string bWarning =
      "筆界点が見つからない折れ点 2 件: P1（仮行政界線 1 行目）、P2（仮行政界線 1 行目）";
  const BatchCase cases[] = {
      {"two districts and a broken one",
       "--batch out A.hed BAD.hed B.hed",
       1,
       {"変換 2 件、失敗 1 件、警告のあった地区 1 件、検査: エラー 9 件、警告 4 件、情報 5 件\n  BAD.hed: 失敗: BAD.tcp:2: 'x' は浮動小数点数ではありません\n"
        "  B.hed: 警告 1 件\n    " +
        bWarning + "\n"},
       {"A.wor", "AHed.mif", "APnt.mid", "B.wor", "BHed.mid", "BLin.mif"}},
      {"one at a time, lines in order",
       "--jobs 1 --batch out A.hed BAD.hed B.hed",
       1,
       {"[1/3] A.hed: 変換しました（" + outA + "、", " 秒、検査: エラー 4 件、警告 2 件、情報 3 件）\n",
        "[2/3] BAD.hed: 失敗しました: BAD.tcp:2: 'x' は浮動小数点数ではありません\n",
        "[3/3] B.hed: 変換しました（" + outB + "、",
        " 秒、警告 1 件、検査: エラー 5 件、警告 2 件、情報 2 件）\n",
        "変換 2 件、失敗 1 件、警告のあった地区 1 件、検査: エラー 9 件、警告 4 件、情報 5 件\n"},
       {"A.wor", "B.wor"}},
      {"all converted",
       "--batch=out --jobs=2 A.hed",
       0,
       {"変換 1 件、失敗 0 件、検査: エラー 4 件、警告 2 件、情報 3 件\n"},
       {"A.wor"}},
      {"list file after the named ones",
       "--batch out BAD.hed --batch-list list.txt --jobs 1",
       1,
       {"[1/3] BAD.hed", "[2/3] A.hed", "[3/3] B.hed",
        "変換 2 件、失敗 1 件、警告のあった地区 1 件、検査: エラー 9 件、警告 4 件、情報 5 件\n"},
       {"A.wor", "B.wor"}},
      {"quiet prints the summary alone",
       "-q --batch out A.hed",
       0,
       {"変換 1 件、失敗 0 件、検査: エラー 4 件、警告 2 件、情報 3 件\n"},
       {"A.wor"}},
      {"same name twice",
       "--jobs 1 --batch out A.hed other/A.hed",
       1,
       {"[2/2] other/A.hed: 失敗しました: " + outA +
            " は先に A.hed が書きます。どちらかの名前を変えてください\n",
        "変換 1 件、失敗 1 件、検査: エラー 4 件、警告 2 件、情報 3 件\n  other/A.hed: 失敗: " + outA +
            " は先に A.hed が書きます"},
       {"A.wor"}},
      {"missing header file",
       "--batch out/deeper A.hed none.hed",
       1,
       {"変換 1 件、失敗 1 件、検査: エラー 4 件、警告 2 件、情報 3 件\n  none.hed: 失敗: none.hed: 地区別情報ファイルが見つかりません\n"},
       {"deeper/A.wor"}},
      {"missing list file",
       "--batch out --batch-list none.txt",
       1,
       {"none.txt: 指定されたパスが見つかりません"},
       {}},
      // One district's layer file that is another's: X's AMap layer is XA's
      // Map layer, X's PLin layer XP's Lin layer. The later one is refused.
      {"a layer file of an earlier district",
       "--jobs 1 --batch out X.hed XA.hed XP.hed",
       1,
       {"[2/3] XA.hed: 失敗しました: " + testing::NativeSeparators("out/XAMap.mif") +
            " は先に X.hed が書きます。どちらかの名前を変えてください\n",
        "[3/3] XP.hed: 失敗しました: " + testing::NativeSeparators("out/XPLin.mif") +
            " は先に X.hed が書きます。どちらかの名前を変えてください\n",
        "変換 1 件、失敗 2 件"},
       {"X.wor", "XHed.mif"}},
#ifdef _WIN32
      // Windows does not tell X.wor from x.wor.
      {"names that differ in case only",
       "--jobs 1 --batch out X.hed other/x.hed",
       1,
       {"[2/2] other/x.hed: 失敗しました: " + testing::NativeSeparators("out/x.wor") +
        " は先に X.hed が書きます。どちらかの名前を変えてください\n"},
       {"X.wor"}},
#endif
      // Folders may hold any character; a file name names the outputs.
      {"folders outside code page 932",
       "--batch out/地区😀 𠮷田/A.hed",
       0,
       {"変換 1 件、失敗 0 件、検査: "},
       {"地区😀/A.wor", "地区😀/ACheck.xlsx", "地区😀/APnt.mif"}},
      {"different layers of districts that share a start",
       "--batch out XA.hed XP.hed",
       0,
       {"変換 2 件、失敗 0 件、検査: "},
       {"XA.wor", "XP.wor"}},
      {"settings file missing",
       "--settings none.ini --batch out A.hed",
       2,
       {"velmaran-convert: --settings のファイルを読めません: none.ini: 指定されたパスが見つかりません\n"},
       {}},
      {"no districts",
       "--batch out",
       2,
       {"velmaran-convert: --batch には HEDFILE か --batch-list が要ります\n"},
       {}},
      {"bad job count",
       "--batch out --jobs x A.hed",
       2,
       {"velmaran-convert: --jobs には 1 以上の整数を指定してください: x\n"},
       {}},
      {"jobs without batch", "--jobs 2 A.hed w", 2, {"velmaran-convert: --jobs は --batch と使います\n"}, {}},
      {"list without batch",
       "--batch-list list.txt A.hed w",
       2,
       {"velmaran-convert: --batch-list は --batch と使います\n"},
       {}},
      {"timings in a batch",
       "--timings --batch out A.hed",
       2,
       {"velmaran-convert: --timings は 1 地区の変換のためのもので、--batch とは使えません\n"},
       {}},
  };
  for (const BatchCase& c : cases) {
    TempDir dir;
    WriteDistricts(dir);
    auto result = RunConverter(c.arguments, testing::Utf8Name(dir.Path()));
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name << "\n" << result.err;
    size_t from = 0;
    for (const std::string& text : c.stderrHas) {
      const size_t at = result.err.find(text, from);
      EXPECT_NE(at, std::string::npos) << c.name << ": no " << text << " after offset " << from << " of\n"
                                       << result.err;
      if (at != std::string::npos) from = at + text.size();
    }
    for (const std::string& file : c.filesInOut) {
      EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / testing::Utf8Path(file)))
          << c.name << ": " << file;
    }
  }
}

TEST(BatchTest, AFileNameOutsideCodePage932FailsShowingTheCharacter) {
  TempDir dir;
  WriteDistricts(dir);
  // In UTF-8, which holds the character: Windows writes code page 932 to a pipe otherwise.
  auto result = RunConverter("--output-encoding utf-8 --jobs 1 --batch out A.hed 𠮷.hed",
                             testing::Utf8Name(dir.Path()));
  EXPECT_EQ(result.exitStatus, 1) << result.rawErr;
  EXPECT_NE(
      result.rawErr.find(
          "[2/2] 𠮷.hed: 失敗しました: 𠮷.hed: このファイル名には Shift-JIS (コードページ 932) で表せない文字 "
          "𠮷 (U+20BB7) があります"),
      std::string::npos)
      << result.rawErr;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / "A.wor"));
}

TEST(BatchTest, QuietBatchPrintsOnlyTheSummaryWithTheWarningsOfEachDistrict) {
  TempDir dir;
  WriteDistricts(dir);
  auto result = RunConverter("-q --batch out A.hed B.hed", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err,
            "変換 2 件、失敗 0 件、警告のあった地区 1 件、検査: エラー 9 件、警告 4 件、情報 5 件\n"
            "  B.hed: 警告 1 件\n"
            "    筆界点が見つからない折れ点 2 件: P1（仮行政界線 1 行目）、P2（仮行政界線 1 行目）\n");
  EXPECT_EQ(result.out, "");
}

// A warning about the settings file is the batch's own: said once, and not
// counted as a warning of each district.
TEST(BatchTest, ASettingsFileNotInShiftJisIsWarnedAboutOnce) {
  TempDir dir;
  WriteDistricts(dir);
  auto result = RunConverter("-q --settings bom.ini --batch out A.hed B.hed", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  const std::string warning =
      "velmaran-convert: 警告: bom.ini: 設定ファイルが UTF-8（BOM 付き）で書かれています。";
  const size_t at = result.err.find(warning);
  ASSERT_EQ(at, 0u) << result.err;
  EXPECT_EQ(result.err.find(warning, at + 1), std::string::npos) << result.err;
  // B's warning about its vertices is the only district warning.
  EXPECT_NE(
      result.err.find(
          "\n変換 2 件、失敗 0 件、警告のあった地区 1 件、検査: エラー 9 件、警告 4 件、情報 5 件\n  B.hed: 警告 1 件\n"),
      std::string::npos)
      << result.err;
}

TEST(BatchTest, EachDistrictHasItsOwnRegistriesAndLayers) {
  TempDir dir;
  WriteDistricts(dir);
  // A fills the point registry first; B, converted after it, must not find A's points.
  auto result =
      RunConverter("-q --jobs 1 --batch out A.hed B.hed other/A.hed", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  const auto objects = ReadLinesUtf8(dir.Path() / "out/BLin.mif");
  EXPECT_EQ(std::count(objects.begin(), objects.end(), "none"), 1)
      << ReadFileUtf8(dir.Path() / "out/BLin.mif");
  EXPECT_EQ(std::count(objects.begin(), objects.end(), "Pline      2"), 0);
  // The refused district of the same name left A's layers as they were.
  EXPECT_NE(ReadFileUtf8(dir.Path() / "out/AHed.mid").find("見本市"), std::string::npos);
  EXPECT_NE(ReadFileUtf8(dir.Path() / "out/A.wor").find("Import \"AHed.mif\" Type \"MIF\" Into \"AHed.TAB\""),
            std::string::npos);
}

// What a worker tells the batch comes back as it was written, texts with
// backslashes and line ends included; a text that is not a whole report is
// none, so the batch falls back on how the worker ended.
TEST(WorkerReportTest, ReadsBackWhatWasWrittenAndNothingElse) {
  using cli::WorkerReport;
  using toolkit::UserText;
  WorkerReport converted{
      true,
      {3, 0, 2},
      {UserText::FromUtf8("筆界点が見つからない頂点 1 件: P999"), UserText::FromCp932("a\\b\nc\rd")},
      {}};
  // 表 ends in the byte of "\\" (0x95 0x5C): escaped and read back as a byte.
  WorkerReport stopped{false,
                       {},
                       {UserText::FromUtf8("警告")},
                       UserText::FromUtf8("D.tcp:2: '表' は浮動小数点数ではありません")};
  WorkerReport silent{false, {}, {}, {}};
  for (const WorkerReport& report : {converted, stopped, silent}) {
    const auto read = cli::ParseWorkerReport(cli::WorkerReportText(report));
    ASSERT_TRUE(read.has_value()) << cli::WorkerReportText(report);
    EXPECT_EQ(read->converted, report.converted);
    EXPECT_EQ(read->checked.errors, report.checked.errors);
    EXPECT_EQ(read->checked.warnings, report.checked.warnings);
    EXPECT_EQ(read->checked.infos, report.checked.infos);
    EXPECT_EQ(read->warnings, report.warnings);
    EXPECT_EQ(read->message, report.message);
  }
  EXPECT_EQ(cli::WorkerReportText(converted), "velmaran-worker-report 2\nconverted\ncheck 3 0 2\nwarning " +
                                                  toolkit::Sjis("筆界点が見つからない頂点 1 件: P999") +
                                                  "\nwarning a\\\\b\\nc\\rd\n");

  const char* const notReports[] = {
      "",
      "velmaran-worker-report 2\nconverted\ncheck 3 0 2",    // its last line cut off
      "velmaran-worker-report 1\nconverted\ncheck 3 0 2\n",  // another form
      "velmaran-worker-report 2\nconverted\n",               // no counts
      "velmaran-worker-report 2\nconverted\ncheck 3 0\n",
      "velmaran-worker-report 2\nconverted\ncheck 3 -1 0\n",
      "velmaran-worker-report 2\nconverted\ncheck 3 0 2\nmessage x\n",
      "velmaran-worker-report 2\nstopped\n",  // no message
      "velmaran-worker-report 2\nstopped\nmessage a\nmessage b\n",
      "velmaran-worker-report 2\nstopped\nmessage a\\x\n",  // no such escape
      "velmaran-worker-report 2\nstopped\nmessage a\nnote b\n",
      "CHECK 3 0 2\n",
  };
  for (const char* text : notReports) EXPECT_FALSE(cli::ParseWorkerReport(text).has_value()) << text;
}

// UTF-16 code units of UTF-8 text (BMP and beyond), as bytes in either order.
std::string Utf16(std::string_view utf8, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  auto unit = [&](uint32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  };
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return bytes;
}

// A list saved as Windows and Linux save text: code page 932 (dir /b /s,
// Notepad's "ANSI"), UTF-8 with or without its mark, UTF-16 with its mark.
TEST(BatchListTest, ReadsTheEncodingsAListIsSavedIn) {
  const std::string names = "D:\\地籍\\表示.hed\r\nソ能\\ｱｲ.hed\r\n\r\n";
  const std::vector<std::string> expected = {"D:\\地籍\\表示.hed", "ソ能\\ｱｲ.hed"};
  const struct {
    const char* name;
    std::string bytes;
    cli::ListEncoding encoding;
    std::vector<std::string> names;
  } cases[] = {
      {"code page 932", toolkit::Sjis(names), cli::ListEncoding::Cp932, expected},
      {"UTF-8", names, cli::ListEncoding::Utf8, expected},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + names, cli::ListEncoding::Utf8WithMark, expected},
      {"UTF-16 LE", Utf16(names, true), cli::ListEncoding::Utf16Le, expected},
      {"UTF-16 BE", Utf16(names, false), cli::ListEncoding::Utf16Be, expected},
      {"UTF-16 beyond the BMP",
       Utf16("\xF0\xA0\xAE\xB7田.hed\n", true),
       cli::ListEncoding::Utf16Le,
       {"\xF0\xA0\xAE\xB7田.hed"}},
      {"ASCII, LF", "a.hed\nb/c.hed", cli::ListEncoding::Utf8, {"a.hed", "b/c.hed"}},
      {"half-width kana alone", "\xB1\xB2.hed\r\n", cli::ListEncoding::Cp932, {"ｱｲ.hed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.Path() / "list.txt", c.bytes);
    EXPECT_EQ(cli::DetectListEncoding(c.bytes), c.encoding);
    EXPECT_EQ(cli::ReadHeaderList(dir.Name("list.txt")), c.names);
  }
}

TEST(BatchListTest, BytesNotValidInTheEncodingFoundNameTheLine) {
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"code page 932", "a.hed\r\nb.hed\r\n\x81\x20.hed\r\n",
       "一覧.txt:3: Shift-JIS (コードページ 932) として読めないバイトがあります"},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "a.hed\n\xFF.hed\n",
       "一覧.txt:2: UTF-8 として読めないバイトがあります"},
      {"UTF-16, an odd byte",
       "\xFF\xFE"
       "a\0b",
       "一覧.txt:1: UTF-16 として読めないバイトがあります"},
      {"UTF-16, a lone surrogate",
       std::string("\xFF\xFE"
                   "a\0\n\0\x00\xD8",
                   8),
       "一覧.txt:2: UTF-16 として読めないバイトがあります"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      cli::ListTextAsUtf8(c.bytes, "一覧.txt");
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// A list as `dir /b /s *.hed > 一覧.txt` makes it on a Japanese Windows: full
// names in code page 932 (表 and ソ end in the byte 5C) with CR LF. Every
// district converts.
TEST(BatchListTest, AShiftJisListOfFullNamesConvertsEveryDistrict) {
  TempDir dir;
  const std::filesystem::path district = dir.Path() / testing::Utf8Path("表ソ");
  std::filesystem::create_directories(district);
  WriteFile(district / testing::Utf8Path("能.hed"), CrLfLines({"1,見本市,9,,,,,,2,"}));
  WriteFile(district / testing::Utf8Path("予定.hed"), CrLfLines({"2,別市,9,,,,,,2,"}));
  const std::string folder = dir.Name("表ソ");
  const std::string separator = testing::NativeSeparators("/");
  WriteFile(dir.Path() / testing::Utf8Path("一覧.txt"),
            toolkit::Sjis(folder + separator + "能.hed\r\n" + folder + separator + "予定.hed\r\n"));
  const auto result = RunConverter("-q --batch out --batch-list 一覧.txt", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.err.find("変換 2 件、失敗 0 件"), std::string::npos) << result.err;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / testing::Utf8Path("能.wor")));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / testing::Utf8Path("予定.wor")));
}

}  // namespace
}  // namespace velmaran

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"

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
// BAD stops on its second control point, and other/A shares A's name.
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
  const BatchCase cases[] = {
      {"two districts and a broken one",
       "--batch out A.hed BAD.hed B.hed",
       1,
       {"converted 2, failed 1, 検査: エラー 2 件、警告 0 件、情報 0 件\n"
        "  BAD.hed: BAD.tcp: 'x' は浮動小数点数ではありません\n"},
       {"A.wor", "AHed.mif", "APnt.mid", "ACheck.csv", "B.wor", "BHed.mid", "BLin.mif", "BCheck.csv",
        "BCheck.mif"}},
      {"one at a time, lines in order",
       "--jobs 1 --batch out A.hed BAD.hed B.hed",
       1,
       {"[1/3] A.hed: converted into " + outA + " in ", " s, 検査: エラー 0 件、警告 0 件、情報 0 件\n",
        "[2/3] BAD.hed: failed: BAD.tcp: 'x' は浮動小数点数ではありません\n",
        "[3/3] B.hed: converted into " + outB + " in ", " s, 検査: エラー 2 件、警告 0 件、情報 0 件\n",
        "converted 2, failed 1, 検査: エラー 2 件、警告 0 件、情報 0 件\n"},
       {"A.wor", "B.wor"}},
      {"all converted",
       "--batch=out --jobs=2 A.hed B.hed",
       0,
       {"converted 2, failed 0, 検査: エラー 2 件、警告 0 件、情報 0 件\n"},
       {"A.wor", "B.wor"}},
      {"list file after the named ones",
       "--batch out BAD.hed --batch-list list.txt --jobs 1",
       1,
       {"[1/3] BAD.hed", "[2/3] A.hed", "[3/3] B.hed", "converted 2, failed 1, "},
       {"A.wor", "B.wor"}},
      {"quiet prints the summary alone",
       "-q --batch out A.hed",
       0,
       {"converted 1, failed 0, 検査: エラー 0 件、警告 0 件、情報 0 件\n"},
       {"A.wor"}},
      {"same name twice",
       "--jobs 1 --batch out A.hed other/A.hed",
       1,
       {"[2/2] other/A.hed: failed: " + outA + " is written by A.hed already; rename one of them\n",
        "converted 1, failed 1, 検査: エラー 0 件、警告 0 件、情報 0 件\n  other/A.hed: " + outA +
            " is written by A.hed already"},
       {"A.wor"}},
      {"missing header file",
       "--batch out/deeper A.hed none.hed",
       1,
       {"converted 1, failed 1, 検査: エラー 0 件、警告 0 件、情報 0 件\n  none.hed: no such header file\n"},
       {"deeper/A.wor"}},
      {"missing list file",
       "--batch out --batch-list none.txt",
       1,
       {"none.txt: cannot read the list of header files"},
       {}},
      {"no districts", "--batch out", 2, {"--batch needs HEDFILEs or --batch-list"}, {}},
      {"bad job count",
       "--batch out --jobs x A.hed",
       2,
       {"--jobs needs a whole number of at least 1: x"},
       {}},
      {"jobs without batch", "--jobs 2 A.hed w", 2, {"--jobs needs --batch"}, {}},
      {"list without batch", "--batch-list list.txt A.hed w", 2, {"--batch-list needs --batch"}, {}},
      {"timings in a batch",
       "--timings --batch out A.hed",
       2,
       {"--timings is for one district, not for --batch"},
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
      EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / file)) << c.name << ": " << file;
    }
  }
}

TEST(BatchTest, QuietSuccessfulBatchPrintsOnlyTheSummary) {
  TempDir dir;
  WriteDistricts(dir);
  auto result = RunConverter("-q --batch out A.hed B.hed", testing::Utf8Name(dir.Path()));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err, "converted 2, failed 0, 検査: エラー 2 件、警告 0 件、情報 0 件\n");
  EXPECT_EQ(result.out, "");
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
  EXPECT_NE(
      ReadFileUtf8(dir.Path() / "out/A.wor")
          .find(testing::NativeSeparators("Import \"out/AHed.mif\" Type \"MIF\" Into \"out/AHed.TAB\"")),
      std::string::npos);
}

}  // namespace
}  // namespace velmaran

#include <gtest/gtest.h>

#include "app/conversion_run.h"
#include "app/extent_scan.h"
#include "run/run_state.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using testing::CrLfLines;
using testing::ReadFile;
using testing::ReadLinesUtf8;
using testing::RecordingProgress;
using testing::TempDir;
using testing::WriteFile;

TEST(RunNamesTest, DerivesInputBasePrefixWorkspaceAndFolder) {
  struct Case {
    const char* header;
    const char* workspace;
    RunNames expected;
  };
  const Case cases[] = {
      {"/data/ABC.hed", "/out/work", {"/data/ABC", "ABC", "/out/work.wor", "/out/"}},
      {"/data/ABC", "/out/work.wor", {"/data/ABC", "ABC", "/out/work.wor", "/out/"}},
      {"/data/ABC.pnt", "/out/w.txt", {"/data/ABC", "ABC", "/out/w.wor", "/out/"}},
      {"123.hed", "/x.wor", {"123", "123", "/x.wor", "/"}},
      {"rel/ABC.hed", "work", {"rel/ABC", "ABC", "work.wor", ""}},
      {"/d.x/ABC", "o/w", {"/d.x/ABC", "ABC", "o/w.wor", "o/"}},
  };
  for (const Case& c : cases) {
    RunNames names = DeriveRunNames(c.header, c.workspace);
    EXPECT_EQ(names.InputBase, c.expected.InputBase) << c.header;
    EXPECT_EQ(names.TablePrefix, c.expected.TablePrefix) << c.header;
    EXPECT_EQ(names.WorkspaceName, c.expected.WorkspaceName) << c.workspace;
    EXPECT_EQ(names.OutputFolder, c.expected.OutputFolder) << c.workspace;
  }
}

TEST(RunNamesTest, RefusesNamesWithoutAFilePart) {
  EXPECT_THROW(DeriveRunNames("/data/", "/out/w"), RunError);
  EXPECT_THROW(DeriveRunNames("/data/.hed", "/out/w"), RunError);
  EXPECT_THROW(DeriveRunNames("/data/A.hed", "/out/"), RunError);
  EXPECT_THROW(DeriveRunNames("/data/A.hed", ""), RunError);
}

TEST(RunStateTest, ListsMapTablesWithDigitSafeNames) {
  SilentProgress progress;
  velmaran::Run digits(progress, DeriveRunNames("/d/12A.hed", "/o/w"));
  digits.AppendMapTable("Tcp");
  digits.AppendMapTable("Pnt");
  EXPECT_EQ(digits.MapTableList, "_12ATcp,_12APnt");
  velmaran::Run letters(progress, DeriveRunNames("/d/ABC.hed", "/o/w"));
  letters.AppendMapTable("Map");
  EXPECT_EQ(letters.MapTableList, "ABCMap");
}

class ExtentTest : public ::testing::Test {
 protected:
  void Write(const char* extension, const std::vector<std::string>& lines) {
    WriteFile(dir.Path() / (std::string("D") + extension), CrLfLines(lines));
  }
  LayerExtent Gather() { return GatherExtent(dir.Name("D")); }

  TempDir dir;
};

TEST_F(ExtentTest, WithoutAnyPointFileTheStartValuesGetTheMargin) {
  LayerExtent extent = Gather();
  EXPECT_EQ(extent.MinX, 2147473647);
  EXPECT_EQ(extent.MinY, 2147473647);
  EXPECT_EQ(extent.MaxX, -2147473647);
  EXPECT_EQ(extent.MaxY, -2147473647);
}

TEST_F(ExtentTest, ControlPointsAloneAreRoundedHalfAwayFromZero) {
  Write(".tcp", {"T1,1234.5,-1234.5,,1", "T2,-20.4,30.5"});
  LayerExtent extent = Gather();
  EXPECT_EQ(extent.MinX, -20 - 10000);
  EXPECT_EQ(extent.MaxX, 1235 + 10000);
  EXPECT_EQ(extent.MinY, -1235 - 10000);
  EXPECT_EQ(extent.MaxY, 31 + 10000);
}

TEST_F(ExtentTest, MapSheetsUseLowerLeftAndUpperRightCorners) {
  // number, scale, LL x/y, UL x/y, UR x/y, LR x/y
  Write(".map",
        {"M1,500,-100,-200,0,-200,0,0,-100,0,extra,fields", "M2,500,-50,-300,999,999,50,10,-999,-999"});
  LayerExtent extent = Gather();
  EXPECT_EQ(extent.MinX, -100 - 10000);
  EXPECT_EQ(extent.MinY, -300 - 10000);
  EXPECT_EQ(extent.MaxX, 50 + 10000);
  EXPECT_EQ(extent.MaxY, 10 + 10000);
}

TEST_F(ExtentTest, BoundaryPointsStandInOnlyWhenNeitherOtherFileGivesACoordinate) {
  Write(".pnt", {"P1,100,200", "P2,-100,-200"});
  LayerExtent fromPoints = Gather();
  EXPECT_EQ(fromPoints.MinX, -100 - 10000);
  EXPECT_EQ(fromPoints.MaxY, 200 + 10000);

  Write(".tcp", {"T1,5,6"});
  LayerExtent fromControl = Gather();
  EXPECT_EQ(fromControl.MinX, 5 - 10000);
  EXPECT_EQ(fromControl.MaxY, 6 + 10000);
}

TEST_F(ExtentTest, ANonNumericCoordinateStopsTheScan) {
  Write(".tcp", {"T1,5,6", ""});
  EXPECT_THROW(Gather(), RunError);
  Write(".tcp", {"T1,5"});
  EXPECT_THROW(Gather(), RunError);
  Write(".tcp", {"T1,5,99999999"});  // thousandths beyond 32 bits
  EXPECT_THROW(Gather(), RunError);
}

const std::vector<std::string> kMapWindowTail = {
    "Set Map",
    "  Layer 1",
    "    Display Graphic",
    "    Global   Symbol (35,0,12)",
    "    Label Line Arrow Position Above Right Font (\"ＭＳ ゴシック\",0,12,16711680) Pen (1,2,0)",
    "      With 図根点名称",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
    "  Layer 4",
    "    Display Graphic",
    "    Global   Symbol (35,0,12)",
    "    Label Line None Position Center Font (\"ＭＳ 明朝\",0,14,255) Pen (1,2,0)",
    "      With 地番",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
};

TEST(ConversionRunTest, OnlyTheHeaderFileGivesHedAndTheFixedWorkspace) {
  TempDir dir;
  WriteFile(dir.Path() / "123.hed", CrLfLines({"1,A,9,,,,,,2,"}));
  Session session;
  RecordingProgress progress;
  RunConversion(session, dir.Name("123.hed"), dir.Name("out.txt"), progress);

  std::vector<std::string> expected = {"!Workspace", "!Version 300", "!Charset WindowsJapanese",
                                       "Import \"" + dir.Name("123Hed.mif") + "\" Type \"MIF\" Into \"" +
                                           dir.Name("123Hed.TAB") + "\" Overwrite",
                                       "Map From "};
  expected.insert(expected.end(), kMapWindowTail.begin(), kMapWindowTail.end());
  EXPECT_EQ(ReadFile(dir.Path() / "out.wor"), CrLfLines(expected));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "123Hed.mid"));
  EXPECT_EQ(progress.lines.front(), "開始 座標領域の設定中...");
  // The check's summary ends the progress, after the conversion's last step.
  ASSERT_GE(progress.lines.size(), 2u);
  EXPECT_EQ(progress.lines[progress.lines.size() - 2], "終了");
  EXPECT_EQ(progress.lines.back(), "検査: エラー 0 件、警告 0 件、情報 0 件 (123Check.csv)");
  EXPECT_EQ(progress.busyChanges, (std::vector<bool>{true, false}));
}

TEST(ConversionRunTest, NoInputFilesStillCompleteTheWorkspace) {
  TempDir dir;
  Session session;
  RecordingProgress progress;
  RunConversion(session, dir.Name("NONE.hed"), dir.Name("w"), progress);
  std::vector<std::string> lines = ReadLinesUtf8(dir.Path() / "w.wor");
  ASSERT_EQ(lines.size(), 4u + kMapWindowTail.size());
  EXPECT_EQ(lines[3], "Map From ");
}

TEST(ConversionRunTest, APreScanErrorLeavesOnlyTheWorkspaceHeader) {
  TempDir dir;
  WriteFile(dir.Path() / "D.hed", CrLfLines({"1,A,9,,,,,,2,"}));
  WriteFile(dir.Path() / "D.tcp", CrLfLines({"T1,abc,6"}));
  Session session;
  RecordingProgress progress;
  try {
    RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
    FAIL() << "the run did not stop";
  } catch (const RunError& error) {
    EXPECT_EQ(Cp932ToUtf8Lossy(error.what()), dir.Name("D.tcp") + ": 'abc' は浮動小数点数ではありません");
  }
  EXPECT_EQ(ReadFile(dir.Path() / "w.wor"), "!Workspace\r\n!Version 300\r\n!Charset WindowsJapanese\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "DHed.mif"));
  EXPECT_EQ(progress.busyChanges, (std::vector<bool>{true, false}));
}

TEST(ConversionRunTest, AMissingOutputFolderStopsWithTheWorkspaceName) {
  TempDir dir;
  Session session;
  RecordingProgress progress;
  try {
    RunConversion(session, dir.Name("D.hed"), dir.Name("missing/w"), progress);
    FAIL() << "the run did not stop";
  } catch (const RunError& error) {
    EXPECT_EQ(Cp932ToUtf8Lossy(error.what()), dir.Name("missing/w.wor") + ": 指定されたパスが見つかりません");
  }
}

TEST(ConversionRunTest, RunningTwiceOverwritesEveryFile) {
  TempDir dir;
  WriteFile(dir.Path() / "D.hed", CrLfLines({"1,A,9,,,,,,2,", "2,B,9,,,,,,2,"}));
  Session session;
  RecordingProgress progress;
  RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
  const std::string firstWorkspace = ReadFile(dir.Path() / "w.wor");
  WriteFile(dir.Path() / "D.hed", CrLfLines({"3,C,9,,,,,,2,"}));
  RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
  EXPECT_EQ(ReadFile(dir.Path() / "w.wor"), firstWorkspace);
  EXPECT_EQ(ReadLinesUtf8(dir.Path() / "DHed.mid").size(), 1u);
}

}  // namespace
}  // namespace velmaran

/*
 * Exercises the conversion run from its naming helpers up to app::RunConversion working on whole
 * data sets in temporary folders. The helper tests cover deriving names from the header and
 * workspace paths, the list of map tables, the extent pre-scan and the workspace writer. The run
 * tests write CRLF input with WriteFile and CrLfLines, or copy the sample district, and run the
 * conversion with a RecordingProgress. They then compare the files written and the recorded lines,
 * warnings and busy changes. Many pass their own checker as RunConversion's last argument, to
 * watch the check that runs beside the layers or to make it wait, throw or ask for a stop.
 * FileTakingProgress deletes inputs as steps begin, to show that the layers and the check together
 * open each input only once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/conversion_run.h"
#include "app/conversion_steps.h"
#include "app/data_set_files.h"
#include "app/extent_scan.h"
#include "app/workspace_file.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "run/run_state.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/interruption.h"
#include "toolkit/line_feed.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using testing::CopySampleDistrict;
using testing::CrLfLines;
using testing::FilesWritten;
using testing::ReadFile;
using testing::ReadLinesUtf8;
using testing::RecordingProgress;
using testing::TempDir;
using testing::WriteFile;

// DeriveRunNames drops the header's extension for inputBase and keeps the bare stem as
// tablePrefix. It gives the workspace a .wor extension, replacing any other one, and takes the
// workspace's folder with its trailing slash as outputFolder, which is empty for a bare name.
TEST(RunNamesTest, DerivesInputBasePrefixWorkspaceAndFolder) {
  struct Case {
    const char* header;
    const char* workspace;
    run::RunNames expected;
  };
  // The ".pnt" header case shows that any extension is dropped, not only .hed. "w.txt" becomes
  // "w.wor", and "/d.x/ABC" shows that a dot in a folder name is not read as an extension, so the
  // whole path stays as the base.
  const Case cases[] = {
      {"/data/ABC.hed", "/out/work", {"/data/ABC", "ABC", "/out/work.wor", "/out/"}},
      {"/data/ABC", "/out/work.wor", {"/data/ABC", "ABC", "/out/work.wor", "/out/"}},
      {"/data/ABC.pnt", "/out/w.txt", {"/data/ABC", "ABC", "/out/w.wor", "/out/"}},
      {"123.hed", "/x.wor", {"123", "123", "/x.wor", "/"}},
      {"rel/ABC.hed", "work", {"rel/ABC", "ABC", "work.wor", ""}},
      {"/d.x/ABC", "o/w", {"/d.x/ABC", "ABC", "o/w.wor", "o/"}},
  };
  // Each field is checked on its own and streams the path it came from, so a failing case names
  // its input.
  for (const Case& c : cases) {
    run::RunNames names = run::DeriveRunNames(c.header, c.workspace);
    EXPECT_EQ(names.inputBase, c.expected.inputBase) << c.header;
    EXPECT_EQ(names.tablePrefix, c.expected.tablePrefix) << c.header;
    EXPECT_EQ(names.workspaceName, c.expected.workspaceName) << c.workspace;
    EXPECT_EQ(names.outputFolder, c.expected.outputFolder) << c.workspace;
  }
}

// Both an empty stem (a path ending in a slash, or "/data/.hed") and a workspace with no file name
// are refused with RunError rather than given a derived name.
TEST(RunNamesTest, RefusesNamesWithoutAFilePart) {
  EXPECT_THROW(run::DeriveRunNames("/data/", "/out/w"), toolkit::RunError);
  EXPECT_THROW(run::DeriveRunNames("/data/.hed", "/out/w"), toolkit::RunError);
  EXPECT_THROW(run::DeriveRunNames("/data/A.hed", "/out/"), toolkit::RunError);
  EXPECT_THROW(run::DeriveRunNames("/data/A.hed", ""), toolkit::RunError);
}

// MapTableList joins prefix plus table name with commas, in the order of AppendMapTable. A prefix
// that begins with a digit ("12A") is listed with a leading underscore, and one that begins with a
// letter ("ABC") is listed bare.
TEST(RunStateTest, ListsMapTablesWithDigitSafeNames) {
  run::SilentProgress progress;
  velmaran::run::Run digits(progress, run::DeriveRunNames("/d/12A.hed", "/o/w"));
  digits.AppendMapTable("Tcp");
  digits.AppendMapTable("Pnt");
  EXPECT_EQ(digits.MapTableList(), "_12ATcp,_12APnt");
  velmaran::run::Run letters(progress, run::DeriveRunNames("/d/ABC.hed", "/o/w"));
  letters.AppendMapTable("Map");
  EXPECT_EQ(letters.MapTableList(), "ABCMap");
}

// The fixture writes each input as "D" plus its extension in one temp folder. Gather scans the
// data set named by base D and header D.hed, so later Writes in the same test add to what earlier
// ones wrote.
class ExtentTest : public ::testing::Test {
 protected:
  void Write(const char* extension, const std::vector<std::string>& lines) {
    WriteFile(dir.Path() / (std::string("D") + extension), CrLfLines(lines));
  }
  toolkit::LayerExtent Gather() { return app::GatherExtent(app::DataSetFiles(dir.Name("D"), "D.hed")); }

  TempDir dir;
};

// With no file holding a coordinate the scan still returns an extent: its start values with the
// margin applied, which leaves every minimum above its maximum.
TEST_F(ExtentTest, WithoutAnyPointFileTheStartValuesGetTheMargin) {
  toolkit::LayerExtent extent = Gather();
  EXPECT_EQ(extent.MinX, 2147473647);
  EXPECT_EQ(extent.MinY, 2147473647);
  EXPECT_EQ(extent.MaxX, -2147473647);
  EXPECT_EQ(extent.MaxY, -2147473647);
}

// Fields are name, X, Y, and any further fields (",,1") are ignored. Rounding half away from zero
// gives 1234.5 → 1235, -1234.5 → -1235, -20.4 → -20 and 30.5 → 31. Each minimum then loses the
// 10000 margin and each maximum gains it.
TEST_F(ExtentTest, ControlPointsAloneAreRoundedHalfAwayFromZero) {
  Write(".tcp", {"T1,1234.5,-1234.5,,1", "T2,-20.4,30.5"});
  toolkit::LayerExtent extent = Gather();
  EXPECT_EQ(extent.MinX, -20 - 10000);
  EXPECT_EQ(extent.MaxX, 1235 + 10000);
  EXPECT_EQ(extent.MinY, -1235 - 10000);
  EXPECT_EQ(extent.MaxY, 31 + 10000);
}

// Only the lower-left and upper-right corners count. Across M1 LL(-100,-200), UR(0,0) and M2
// LL(-50,-300), UR(50,10) the result is MinX -100, MinY -300, MaxX 50, MaxY 10, before the margin.
// The 999 and -999 corners never show up.
TEST_F(ExtentTest, MapSheetsUseLowerLeftAndUpperRightCorners) {
  // number, scale, LL x/y, UL x/y, UR x/y, LR x/y
  Write(".map",
        {"M1,500,-100,-200,0,-200,0,0,-100,0,extra,fields", "M2,500,-50,-300,999,999,50,10,-999,-999"});
  toolkit::LayerExtent extent = Gather();
  EXPECT_EQ(extent.MinX, -100 - 10000);
  EXPECT_EQ(extent.MinY, -300 - 10000);
  EXPECT_EQ(extent.MaxX, 50 + 10000);
  EXPECT_EQ(extent.MaxY, 10 + 10000);
}

// Once D.tcp exists the scan ignores D.pnt: MinX is 5-10000, not the -100-10000 the points alone
// gave, even though D.pnt is still in the folder.
TEST_F(ExtentTest, BoundaryPointsStandInOnlyWhenNeitherOtherFileGivesACoordinate) {
  Write(".pnt", {"P1,100,200", "P2,-100,-200"});
  toolkit::LayerExtent fromPoints = Gather();
  EXPECT_EQ(fromPoints.MinX, -100 - 10000);
  EXPECT_EQ(fromPoints.MaxY, 200 + 10000);

  Write(".tcp", {"T1,5,6"});
  toolkit::LayerExtent fromControl = Gather();
  EXPECT_EQ(fromControl.MinX, 5 - 10000);
  EXPECT_EQ(fromControl.MaxY, 6 + 10000);
}

// The error text is the file's path, then ":line: 'field' は浮動小数点数ではありません". An empty line counts as
// a record with an empty X, a record missing its Y quotes '' on its own line, and an out-of-range
// value is reported like a non-number.
TEST_F(ExtentTest, ANonNumericCoordinateStopsTheScanNamingFileAndLine) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;  // after the file's name
  };
  const Case cases[] = {
      {{"T1,5,6", ""}, ":2: '' は浮動小数点数ではありません"},
      {{"T1,5"}, ":1: '' は浮動小数点数ではありません"},
      {{"T1,5,6", "T2,5,6", "T3,5,99999999"},
       ":3: '99999999' は浮動小数点数ではありません"},  // beyond 32 bits
  };
  // Each case overwrites D.tcp in the same fixture folder. The error's text is CP932 and is
  // converted before it is compared with the UTF-8 expectation.
  for (const Case& c : cases) {
    Write(".tcp", c.lines);
    try {
      Gather();
      ADD_FAILURE() << "no stop for " << c.message;
    } catch (const toolkit::RunError& error) {
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()), dir.Name("D.tcp") + c.message);
    }
  }
}

// The label blocks of the map window for the check's findings, the control
// points and the parcels.
std::vector<std::string> FindingLabels(int layer) {
  // Block for the findings layer: labelled by 番号 with an arrow, no Global Symbol line, 10-point
  // gothic font.
  return {"  Layer " + std::to_string(layer),
          "    Display Graphic",
          "    Label Line Arrow Position Above Right Font (\"ＭＳ ゴシック\",0,10,0) Pen (1,2,0)",
          "      With 番号",
          "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
          "     Visibility On"};
}
// Block for the control-point layer: a symbol line, then labels by 図根点名称 with an arrow in a
// 12-point gothic font.
std::vector<std::string> ControlPointLabels(int layer) {
  return {"  Layer " + std::to_string(layer),
          "    Display Graphic",
          "    Global   Symbol (35,0,12)",
          "    Label Line Arrow Position Above Right Font (\"ＭＳ ゴシック\",0,12,16711680) Pen (1,2,0)",
          "      With 図根点名称",
          "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
          "     Visibility On"};
}
// Block for the parcel layer: a symbol line, then centred labels by 地番 with no arrow in a 14-point
// Mincho font.
std::vector<std::string> ParcelLabels(int layer) {
  return {"  Layer " + std::to_string(layer),
          "    Display Graphic",
          "    Global   Symbol (35,0,12)",
          "    Label Line None Position Center Font (\"ＭＳ 明朝\",0,14,255) Pen (1,2,0)",
          "      With 地番",
          "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
          "     Visibility On"};
}

// Concatenates the blocks in the order given, so an expected workspace can be built from a header
// block and the label blocks.
std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// The workspace comes from the run's lists alone: every layer it wrote in
// that order, whatever the converters were, and the map window of the listed
// tables, a prefix with a leading digit listed with "_" but imported bare.
TEST(WorkspaceTest, IsWrittenFromTheLayersTheRunWrote) {
  // The Run is built by hand rather than by RunConversion, so the workspace depends only on
  // importedLayers and the map-table list set here.
  TempDir dir;
  run::SilentProgress progress;
  velmaran::run::Run run(progress, run::DeriveRunNames("/d/12A.hed", dir.Name("w")));
  // The Import lines follow this order, while the map window follows the later AppendMapTable
  // order. Pol is third there, hence ParcelLabels(3). With no Tcp or Check table listed, no
  // control-point or findings block is expected.
  run.importedLayers = {"Hed", "Pnt", "Pol", "PLin", "Cos"};
  run.AppendMapTable("Pnt");
  run.AppendMapTable("PLin");
  run.AppendMapTable("Pol");
  // WriteWorkspace writes into an output the caller creates and closes. Reading back with
  // ReadLinesUtf8 lets the expectation be written in UTF-8.
  toolkit::OutputFile workspace;
  workspace.Create(run.names.workspaceName);
  app::WriteWorkspace(workspace, run);
  workspace.Close();
  EXPECT_EQ(ReadLinesUtf8(dir.Path() / "w.wor"),
            Joined({{"!Workspace", "!Version 300", "!Charset WindowsJapanese",
                     "Import \"12AHed.mif\" Type \"MIF\" Into \"12AHed.TAB\" Overwrite",
                     "Import \"12APnt.mif\" Type \"MIF\" Into \"12APnt.TAB\" Overwrite",
                     "Import \"12APol.mif\" Type \"MIF\" Into \"12APol.TAB\" Overwrite",
                     "Import \"12APLin.mif\" Type \"MIF\" Into \"12APLin.TAB\" Overwrite",
                     "Import \"12ACos.mif\" Type \"MIF\" Into \"12ACos.TAB\" Overwrite",
                     "Map From _12APnt,_12APLin,_12APol", "Set Map"},
                    ParcelLabels(3)}));
}

// One header record, reused by tests that need only a readable D.hed.
const std::string kHeaderRecord = "1,A,9,,,,,,2,";

// With only the header, only Hed is imported. No table is listed for a map window, so the
// workspace ends after its Import line with no Map From or Set Map. "out.txt" shows the
// workspace's extension being replaced.
TEST(ConversionRunTest, OnlyTheHeaderFileGivesHedAndNoMapWindow) {
  TempDir dir;
  WriteFile(dir.Path() / "123.hed", CrLfLines({kHeaderRecord}));
  run::Session session;
  RecordingProgress progress;
  app::RunConversion(session, dir.Name("123.hed"), dir.Name("out.txt"), progress);

  EXPECT_EQ(ReadFile(dir.Path() / "out.wor"),
            CrLfLines({"!Workspace", "!Version 300", "!Charset WindowsJapanese",
                       "Import \"123Hed.mif\" Type \"MIF\" Into \"123Hed.TAB\" Overwrite"}));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "123Hed.mid"));
  EXPECT_EQ(progress.lines.front(), "開始 座標領域の設定中...");
  // After the last step, the one line of the files that were not there, then the check's summary.
  ASSERT_GE(progress.lines.size(), 3u);
  // The third-to-last line is 終了. The missing-files line lists every absent input in the set's
  // order (tcp, pnt, atr, pol, cos, und, lin, map), and the summary names the findings file
  // 123Check.csv.
  EXPECT_EQ(progress.lines[progress.lines.size() - 3], "終了");
  EXPECT_EQ(progress.lines[progress.lines.size() - 2],
            "見つからなかったファイル（変換していません）: 123.tcp、123.pnt、123.atr、123.pol、123.cos、"
            "123.und、123.lin、123.map");
  // Errors: the header's 市区町村コード and 作成年月, no .pnt, .atr, .pol; warnings: no .tcp, .map;
  // infos: no .cos, .und, .lin.
  EXPECT_EQ(progress.lines.back(), "検査: エラー 5 件、警告 2 件、情報 3 件 (123Check.csv)");
  // A missing file is reported in the list line and in the check, not as a progress warning. The
  // busy flag is raised once at the start and lowered once at the end.
  EXPECT_EQ(progress.warnings, std::vector<std::string>());
  EXPECT_EQ(progress.busyChanges, (std::vector<bool>{true, false}));
}

// With every file present, 終了 is directly followed by the summary: no missing-files line is
// written.
TEST(ConversionRunTest, EveryFilePresentListsNoneMissing) {
  TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  run::Session session;
  RecordingProgress progress;
  app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
  // 終了, then only the check's summary.
  ASSERT_GE(progress.lines.size(), 2u);
  EXPECT_EQ(progress.lines[progress.lines.size() - 2], "終了");
}

// The map window names only tables that are there, and labels each table
// with a column of its own, at the position it has in the list; the check's
// findings lie over every other table.
TEST(ConversionRunTest, MapWindowLabelsTheTablesThatArePresent) {
  // The expected lists show the order DCheck, Tcp, Pnt, PLin, Pol, Lin, Map, where PLin comes with
  // .pol. Parcel labels take the layer number of DPol in that list. For example, every geometry
  // file puts DPol fifth, giving ParcelLabels(5), and ".tcp" alone gives no parcel block at all.
  struct Case {
    const char* name;
    std::vector<const char*> files;  // besides the header
    std::vector<std::string> tail;   // after the Import lines
  };
  const Case cases[] = {
      {"every geometry file",
       {".tcp", ".pnt", ".pol", ".lin", ".map"},
       Joined({{"Map From DCheck,DTcp,DPnt,DPLin,DPol,DLin,DMap", "Set Map"},
               FindingLabels(1),
               ControlPointLabels(2),
               ParcelLabels(5)})},
      {"no control points",
       {".pnt", ".pol", ".map"},
       Joined({{"Map From DCheck,DPnt,DPLin,DPol,DMap", "Set Map"}, FindingLabels(1), ParcelLabels(4)})},
      {"no boundary points",
       {".tcp", ".pol"},
       Joined({{"Map From DCheck,DTcp,DPLin,DPol", "Set Map"},
               FindingLabels(1),
               ControlPointLabels(2),
               ParcelLabels(4)})},
      {"control points alone",
       {".tcp"},
       Joined({{"Map From DCheck,DTcp", "Set Map"}, FindingLabels(1), ControlPointLabels(2)})},
      {"figures alone",
       {".pol"},
       Joined({{"Map From DCheck,DPLin,DPol", "Set Map"}, FindingLabels(1), ParcelLabels(3)})},
      {"neither labelled table",
       {".pnt", ".lin", ".map"},
       Joined({{"Map From DCheck,DPnt,DLin,DMap", "Set Map"}, FindingLabels(1)})},
      {"no geometry table", {".atr", ".cos", ".und"}, {}},
  };
  // Each case copies D.hed and its listed files from a fresh sample into an empty folder, so only
  // those inputs exist for the run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir sample;
    testing::CopySampleDistrict(sample.Path());
    TempDir dir;
    std::filesystem::copy_file(sample.Path() / "D.hed", dir.Path() / "D.hed");
    for (const char* extension : c.files) {
      std::filesystem::copy_file(sample.Path() / (std::string("D") + extension),
                                 dir.Path() / (std::string("D") + extension));
    }
    run::Session session;
    RecordingProgress progress;
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
    std::vector<std::string> lines = ReadLinesUtf8(dir.Path() / "w.wor");
    // The tail starts at the first line that is neither an Import line nor a "!" header line. For
    // the no-geometry case no such line exists and the tail is empty.
    const auto tail = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("Import ", 0) != 0 && line[0] != '!';
    });
    EXPECT_EQ(std::vector<std::string>(tail, lines.end()), c.tail);
  }
}

// Each case's header cannot be opened as a file, and the run must throw before any progress line
// or workspace appears.
TEST(ConversionRunTest, AHeaderFileThatCannotBeReadStopsBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    const char* header;  // as named
    // A function pointer that prepares the folder; the captureless lambdas in the table convert to
    // it.
    void (*make)(const TempDir&);
    const char* message;  // after the folder
  };
  // The cases show that naming another file of the set (D.pnt) or no extension still looks for
  // D.hed. A missing folder, or a path below a regular file, gives the same not-found message.
  // Only a folder at D.hed gives the folder message.
  const Case cases[] = {
      {"missing", "NOSUCH.hed",
       [](const TempDir& dir) { WriteFile(dir.Path() / "NOSUCH.pnt", CrLfLines({"P1,1,2"})); },
       "NOSUCH.hed: 地区別情報ファイルが見つかりません"},
      {"named by another file of the set", "D.pnt",
       [](const TempDir& dir) { WriteFile(dir.Path() / "D.pnt", CrLfLines({"P1,1,2"})); },
       "D.hed: 地区別情報ファイルが見つかりません"},
      {"named without extension", "D", [](const TempDir&) {}, "D.hed: 地区別情報ファイルが見つかりません"},
      {"in a folder that is not there", "none/D.hed", [](const TempDir&) {},
       "none/D.hed: 地区別情報ファイルが見つかりません"},
      {"below a file", "D.pnt/D.hed", [](const TempDir& dir) { WriteFile(dir.Path() / "D.pnt", ""); },
       "D.pnt/D.hed: 地区別情報ファイルが見つかりません"},
      {"a folder", "D.hed",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.Path() / "D.hed"); },
       "D.hed: 地区別情報ファイルではなくフォルダです"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir);
    run::Session session;
    RecordingProgress progress;
    try {
      app::RunConversion(session, dir.Name(c.header), dir.Name("w"), progress);
      ADD_FAILURE() << "the run did not stop";
    } catch (const toolkit::RunError& error) {
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()), dir.Name(c.message));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "w.wor"));
    EXPECT_TRUE(progress.lines.empty());
  }
}

// The folder check applies to the workspace as named ("normal"), before .wor is added. The message
// suggests a name inside that folder, normal/normal.
TEST(ConversionRunTest, AWorkspaceNamedByAFolderIsRefused) {
  TempDir dir;
  WriteFile(dir.Path() / "D.hed", CrLfLines({kHeaderRecord}));
  std::filesystem::create_directory(dir.Path() / "normal");
  run::Session session;
  RecordingProgress progress;
  try {
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("normal"), progress);
    ADD_FAILURE() << "the run did not stop";
  } catch (const toolkit::RunError& error) {
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()),
              dir.Name("normal") +
                  ": フォルダです。ワークファイルはフォルダの中の名前で指定してください（例: " +
                  testing::Utf8Name(dir.Path() / "normal" / "normal") + "）");
  }
  // Neither the workspace nor the header's layer exists afterwards, so the refusal comes before
  // any conversion step writes.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "normal.wor"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "DHed.mif"));
}

// Data sets delivered from Windows name their files in any letter case.
TEST(ConversionRunTest, FilesAreFoundWhateverTheLetterCaseOfTheirNames) {
  // pointTaken is the point name expected in the Pnt layer, which shows which of two same-named
  // files was read.
  struct Case {
    const char* name;
    const char* header;                                           // as named
    std::vector<std::pair<const char*, const char*>> pointFiles;  // name, the point's name in it
    const char* pointTaken;
    const char* warning;  // "" for none
  };
  // When two spellings exist, the one matching the header's spelling as named is read and the
  // warning lists it first. With neither matching ("D.PNt", "D.Pnt"), the expectation is that
  // D.PNt is read.
  const Case cases[] = {
      {"upper-case extensions", "D.HED", {{"D.PNT", "P"}}, "P", ""},
      {"mixed case", "d.Hed", {{"D.Pnt", "P"}}, "P", ""},
      {"two spellings, named in lower case",
       "D.hed",
       {{"D.PNT", "UPPER"}, {"D.pnt", "LOWER"}},
       "LOWER",
       "大文字と小文字だけが違うファイルがあります: D.pnt、D.PNT。D.pnt を読みます"},
      {"two spellings, named in upper case",
       "D.HED",
       {{"D.PNT", "UPPER"}, {"D.pnt", "LOWER"}},
       "UPPER",
       "大文字と小文字だけが違うファイルがあります: D.PNT、D.pnt。D.PNT を読みます"},
      {"neither spelling as named",
       "D.hed",
       {{"D.PNt", "FIRST"}, {"D.Pnt", "SECOND"}},
       "FIRST",
       "大文字と小文字だけが違うファイルがあります: D.PNt、D.Pnt。D.PNt を読みます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A header named with a lower-case "d." is written on disk as D.HED, so the header lookup
    // itself must ignore letter case.
    WriteFile(dir.Path() / (std::string(c.header).substr(0, 2) == "d." ? "D.HED" : c.header),
              CrLfLines({kHeaderRecord}));
    for (const auto& [file, point] : c.pointFiles)
      WriteFile(dir.Path() / file, CrLfLines({std::string(point) + ",1,2"}));
    // A file system blind to letter case (Windows) keeps one of names that
    // differ only in case: such a data set cannot be made there.
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
    if (static_cast<size_t>(entries) < 1 + c.pointFiles.size()) continue;
    run::Session session;
    RecordingProgress progress;
    app::RunConversion(session, dir.Name(c.header), dir.Name("w"), progress);
    // The output tables take their prefix from the header as named, so "d.Hed" gives dHed.mid and
    // dPnt.mid even though the file on disk is D.HED.
    const std::string prefix = std::string(c.header).substr(0, 1);
    EXPECT_EQ(ReadLinesUtf8(dir.Path() / (prefix + "Hed.mid")).size(), 1u);
    const std::vector<std::string> points = ReadLinesUtf8(dir.Path() / (prefix + "Pnt.mid"));
    ASSERT_EQ(points.size(), 1u);
    // The .mid record begins with the point name in double quotes, so the compared prefix is the
    // name plus its two quotes.
    EXPECT_EQ(points[0].substr(0, std::string(c.pointTaken).size() + 2),
              "\"" + std::string(c.pointTaken) + "\"");
    EXPECT_EQ(progress.warnings, std::string(c.warning).empty() ? std::vector<std::string>()
                                                                : std::vector<std::string>{c.warning});
  }
}

TEST(ConversionRunTest, APreScanErrorWritesNothing) {
  TempDir dir;
  WriteFile(dir.Path() / "D.hed", CrLfLines({kHeaderRecord}));
  WriteFile(dir.Path() / "D.tcp", CrLfLines({"T0,1,2", "T1,abc,6"}));
  run::Session session;
  RecordingProgress progress;
  try {
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
    FAIL() << "the run did not stop";
  } catch (const toolkit::RunError& error) {
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()),
              dir.Name("D.tcp") + ":2: 'abc' は浮動小数点数ではありません");
  }
  // Only the two inputs remain: no layer, workspace or check file was created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);  // D.hed and D.tcp
  // The busy flag is lowered even though the run ended by throwing.
  EXPECT_EQ(progress.busyChanges, (std::vector<bool>{true, false}));
}

// The error names the workspace with .wor already added, since that is the first output the run
// cannot create.
TEST(ConversionRunTest, AMissingOutputFolderStopsWithTheWorkspaceName) {
  TempDir dir;
  WriteFile(dir.Path() / "D.hed", CrLfLines({kHeaderRecord}));
  run::Session session;
  RecordingProgress progress;
  try {
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("missing/w"), progress);
    FAIL() << "the run did not stop";
  } catch (const toolkit::RunError& error) {
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()),
              dir.Name("missing/w.wor") + ": 指定されたパスが見つかりません");
  }
}

// The second run's header has one record instead of two. The workspace comes out byte-identical,
// since it depends only on which files exist, and DHed.mid holds one line, so the first run's
// content was replaced, not appended to.
TEST(ConversionRunTest, RunningTwiceOverwritesEveryFile) {
  TempDir dir;
  WriteFile(dir.Path() / "D.hed", CrLfLines({"1,A,9,,,,,,2,", "2,B,9,,,,,,2,"}));
  run::Session session;
  RecordingProgress progress;
  app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
  const std::string firstWorkspace = ReadFile(dir.Path() / "w.wor");
  WriteFile(dir.Path() / "D.hed", CrLfLines({"3,C,9,,,,,,2,"}));
  app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
  EXPECT_EQ(ReadFile(dir.Path() / "w.wor"), firstWorkspace);
  EXPECT_EQ(ReadLinesUtf8(dir.Path() / "DHed.mid").size(), 1u);
}

// Every output is probed before the first is written: one that cannot be
// replaced (a folder in its place; on Windows, a file another program holds
// open, as Excel holds a report) stops the run with every file as it was.
TEST(ConversionRunTest, AnOutputThatCannotBeReplacedStopsTheRunBeforeAnythingIsWritten) {
  // Folder puts a directory where an output goes; HeldOpen takes a FileLock on it.
  enum class Obstacle { Folder, HeldOpen };
  const struct {
    const char* file;
    Obstacle obstacle;
    std::string reason;
  } cases[] = {
      {"DCheck.csv", Obstacle::Folder, "フォルダです"},
      {"DPol.mid", Obstacle::Folder, "フォルダです"},
      {"w.qgs", Obstacle::Folder, "フォルダです"},
      {"DCheck.csv", Obstacle::HeldOpen, "別のプログラムがファイルを開いているため使えません"},
      {"DCheckCheck.mif", Obstacle::HeldOpen, ""},  // not an output: the run goes ahead
  };
  for (const auto& c : cases) {
    // Holding a file open only blocks replacing it on Windows file names, so the HeldOpen cases
    // run only there.
    if (c.obstacle == Obstacle::HeldOpen && !platform::kWindowsFileNames) continue;  // POSIX holds no file
    SCOPED_TRACE(c.file);
    TempDir dir;
    CopySampleDistrict(dir.Path());
    run::Session session;
    RecordingProgress progress;
    // A first run creates every output, so the second run meets real earlier files besides the
    // obstacle.
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
    // Earlier contents, which a run that goes ahead would replace.
    std::filesystem::remove(dir.Path() / c.file);
    WriteFile(dir.Path() / "DPnt.mif", "earlier");
    WriteFile(dir.Path() / "w.wor", "earlier");
    // Declared outside the branch so the lock stays in scope during the second run.
    platform::FileLock held;
    if (c.obstacle == Obstacle::Folder) {
      std::filesystem::create_directory(dir.Path() / c.file);
    } else {
      std::string heldBy;
      platform::SystemError error;
      ASSERT_EQ(held.Take(dir.Name(c.file), "", heldBy, error), platform::FileLock::Outcome::Taken);
    }
    // A file held open cannot be read either: the others are compared.
    const bool readable = c.obstacle == Obstacle::Folder;
    // A snapshot of every file's bytes, taken only when no file is locked, for comparison after
    // the refused run.
    const auto before = readable ? FilesWritten(dir.Path()) : decltype(FilesWritten(dir.Path())){};
    try {
      app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
      // Getting here means the run went ahead, which only the case with no reason expects.
      // DPnt.mif must then be rewritten.
      EXPECT_TRUE(c.reason.empty()) << "the run did not stop";
      EXPECT_NE(ReadFile(dir.Path() / "DPnt.mif"), "earlier");
    } catch (const toolkit::RunError& error) {
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()), dir.Name(c.file) + ": " + c.reason);
      // The refused run leaves the planted "earlier" contents in DPnt.mif and w.wor, showing every
      // output was probed before the first was written.
      EXPECT_EQ(ReadFile(dir.Path() / "DPnt.mif"), "earlier");
      EXPECT_EQ(ReadFile(dir.Path() / "w.wor"), "earlier");
      if (readable) {
        EXPECT_TRUE(FilesWritten(dir.Path()) == before);
      }
    }
  }
}

// Whatever goes wrong inside the check, the conversion stands: its layers,
// workspace and project are written, one warning says why the check did not
// finish, and no findings are written. An interrupt still stops the run.
// Text that is not code page 932 turns into other characters in every layer:
// the conversion says so as the check does, once a file.
TEST(ConversionRunTest, TextThatIsNotShiftJisIsAWarningOfTheConversion) {
  // D.atr is rewritten as UTF-8 and two lines of D.pnt get bytes that do not start a Shift JIS
  // character. Only the warnings naming these two files are kept.
  TempDir dir;
  CopySampleDistrict(dir.Path());
  const std::string parcels = ReadFile(dir.Path() / "D.atr");
  WriteFile(dir.Path() / "D.atr", toolkit::Cp932ToUtf8Lossy(parcels));
  std::string points = ReadFile(dir.Path() / "D.pnt");
  // Swaps the "P3" of that point's name for two such bytes, and the "P" of "P5" for one more, so
  // two lines of D.pnt hold bad bytes.
  points.replace(points.find("P3,"), 2, "\xFF\x80");  // lines 4 and 8: bytes no character starts with
  points.replace(points.find("P5,"), 1, "\xFF");
  WriteFile(dir.Path() / "D.pnt", points);
  run::Session session;
  RecordingProgress progress;
  app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
  std::vector<std::string> warnings;
  for (const std::string& warning : progress.warnings) {
    if (warning.find("D.atr:") != std::string::npos || warning.find("D.pnt:") != std::string::npos)
      warnings.push_back(warning);
  }
  // The folder as it appears in the CP932 warnings, converted so it can be joined to UTF-8 text.
  const std::string folder = toolkit::Cp932ToUtf8Lossy(dir.Name(""));
  ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(progress.warnings);
  EXPECT_EQ(warnings[0],
            folder + "D.pnt:4: シフト JIS の文字でないバイトがあります（FF 80 2C 2D）（ほかに 1 行）");
  EXPECT_TRUE(
      warnings[1].starts_with(folder + "D.atr:1: ファイルが UTF-8 で書かれているようです（全角文字のある "))
      << warnings[1];
}

// What a finding says, for comparing two checks' lists.
std::vector<std::string> FindingLines(const check::CheckResult& result) {
  std::vector<std::string> lines;
  for (const check::Finding& finding : result.findings) {
    lines.push_back(std::string(finding.code) + " " + finding.file + ":" + std::to_string(finding.line) +
                    " " + finding.pointName + " " +
                    (finding.position ? std::to_string(finding.position->x) : "-") + " " +
                    toolkit::Cp932ToUtf8Lossy(finding.message.Bytes()));
  }
  return lines;
}

// The check running beside the conversion reads points and parcels from the run's registries. It
// must still report exactly the findings that a standalone CheckDataSet reports on the same files.
TEST(ConversionRunTest, TheCheckLooksUpTheRunsPointsAndParcelsAndFindsWhatItFindsAlone) {
  TempDir dir;
  CopySampleDistrict(dir.Path());
  // A point given twice with other coordinates: the check must find the one the layers use.
  std::string points = ReadFile(dir.Path() / "D.pnt");
  // The first point record is repeated at the end under its own name with other coordinates (1.5,
  // 2.5), so a duplicate point exists for the check to resolve.
  const std::string firstLine = points.substr(0, points.find('\n') + 1);
  WriteFile(dir.Path() / "D.pnt", points + firstLine.substr(0, firstLine.find(',')) + ",1.5,2.5\r\n");
  // The standalone check is run without the outline, and its findings must not be empty, so the
  // comparison below means something.
  check::CheckOptions alone;
  alone.wantOutline = false;
  const check::CheckResult own = check::CheckDataSet(dir.Name("D"), alone);
  ASSERT_FALSE(own.findings.empty());

  run::Session session;
  RecordingProgress progress;
  // Starting at -1 makes the EXPECT_GT checks fail if the wrapped awaitRegistries is never called.
  int32_t pointsSeen = -1;
  int32_t parcelsSeen = -1;
  check::CheckResult beside;
  app::RunConversion(
      session, dir.Name("D.hed"), dir.Name("w"), progress, {},
      [&](const std::string& base, const check::DataSetPathOf& pathOf, const check::CheckOptions& options) {
        check::CheckOptions watched = options;
        // Wraps the run's awaitRegistries: the counts are read only after the original returns,
        // when the registries are filled and may be handed out.
        watched.awaitRegistries = [&] {
          options.awaitRegistries();
          pointsSeen = options.registered.points->Count();
          parcelsSeen = options.registered.parcels->Count();
        };
        beside = check::CheckDataSet(base, pathOf, watched);
        return beside;
      });
  EXPECT_GT(pointsSeen, 0);
  EXPECT_GT(parcelsSeen, 0);
  EXPECT_EQ(FindingLines(beside), FindingLines(own));
  EXPECT_EQ(beside.totals.size(), own.totals.size());
}

// The conversion stops at the first point record, before the registries are filled. The checker's
// awaitRegistries must then throw rather than block, so the run can end.
TEST(ConversionRunTest, ARunThatStopsBeforeItsRegistriesAreFilledDoesNotWaitForItsCheck) {
  TempDir dir;
  CopySampleDistrict(dir.Path());
  std::string points = ReadFile(dir.Path() / "D.pnt");
  const size_t comma = points.find(',');
  // Replaces the first character after the first comma, the first point's X, with a letter.
  points.replace(comma + 1, 1, "X");  // the first point's X座標 no number: the conversion stops there
  WriteFile(dir.Path() / "D.pnt", points);
  run::Session session;
  RecordingProgress progress;
  bool waited = false;
  EXPECT_THROW(app::RunConversion(
                   session, dir.Name("D.hed"), dir.Name("w"), progress, {},
                   [&](const std::string&, const check::DataSetPathOf&, const check::CheckOptions& options) {
                     waited = true;
                     options.awaitRegistries();  // throws once the run has stopped
                     ADD_FAILURE() << "the registries of a stopped run were handed out";
                     return check::CheckResult();
                   }),
               toolkit::RunError);
  // The checker was started even though the run failed, and the failed run left no workspace.
  EXPECT_TRUE(waited);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "w.wor"));
}

// Each fault thrown by the checker becomes the warning "検査を完了できませんでした: " plus a reason. That
// reason is the RunError's own text, a fixed message for bad_alloc, or the logic_error's what()
// text.
TEST(ConversionRunTest, AFaultOfTheCheckIsAWarningAndTheConversionStands) {
  const struct {
    std::function<void()> fail;
    std::string reason;
  } cases[] = {
      {[] { throw toolkit::RunError(toolkit::UserText::FromUtf8("D.pol: 読めません")); },
       "D.pol: 読めません"},
      {[] { throw std::bad_alloc(); }, "メモリが足りません"},
      {[] { throw std::logic_error("vector::_M_range_check"); }, "vector::_M_range_check"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    TempDir dir;
    testing::CopySampleDistrict(dir.Path());
    run::Session session;
    RecordingProgress progress;
    const app::CheckCounts counts =
        app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress, {},
                           [&](const std::string&, const check::DataSetPathOf&, const check::CheckOptions&) {
                             c.fail();
                             return check::CheckResult();
                           });
    EXPECT_TRUE(progress.HasWarning("検査を完了できませんでした: " + c.reason));
    // A failed check contributes no counts and no summary line: 終了 stays last, and every layer,
    // the workspace and the project exist, while DCheck.csv and DCheck.mif are absent.
    EXPECT_EQ(counts.errors + counts.warnings + counts.infos, 0);
    EXPECT_EQ(progress.lines.back(), "終了");
    for (const char* written : {"w.wor", "w.qgs", "DPol.mif", "DPol.mid", "DMap.mif"})
      EXPECT_TRUE(std::filesystem::exists(dir.Path() / written)) << written;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "DCheck.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "DCheck.mif"));
  }

  // Unlike the other faults, an Interrupted thrown by the check leaves RunConversion and no
  // workspace is written.
  TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  run::Session session;
  RecordingProgress progress;
  EXPECT_THROW(app::RunConversion(
                   session, dir.Name("D.hed"), dir.Name("w"), progress, {},
                   [](const std::string&, const check::DataSetPathOf&,
                      const check::CheckOptions&) -> check::CheckResult { throw toolkit::Interrupted(2); }),
               toolkit::Interrupted);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "w.wor"));
}

// Takes each input file away as soon as the layers' step after it starts
// (the map sheets and control points, read ahead for the extent, at the
// first step): a second opening of a file by any reader of the run would
// find it gone.
class FileTakingProgress : public RecordingProgress {
 public:
  explicit FileTakingProgress(const TempDir& dir) : dir_(dir) {}
  // Matches the recorded line against each step's progress text. The first step deletes the files
  // read ahead for the extent, and each later step deletes the previous step's file.
  void AddLine(const toolkit::UserText& text) override {
    RecordingProgress::AddLine(text);
    const auto steps = app::ConversionSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
      if (lines.back() != steps[i].progressText) continue;
      if (i == 0) {
        Remove(".map");
        Remove(".tcp");
      } else {
        Remove(steps[i - 1].extension);
      }
      if (i + 1 == steps.size()) lastStepStarted = true;
    }
  }
  // Set on the progress thread and polled by the checker thread, hence atomic.
  std::atomic<bool> lastStepStarted = false;

 private:
  void Remove(std::string_view extension) {
    std::filesystem::remove(dir_.Path() / ("D" + std::string(extension)));
  }
  const TempDir& dir_;
};

// A reference run over untouched files gives the expected outputs. The second run loses its inputs
// as it goes, and its checker starts only after the last step has begun.
TEST(ConversionRunTest, AConversionOpensEachInputFileOnceForTheLayersAndTheCheck) {
  TempDir reference;
  CopySampleDistrict(reference.Path());
  run::Session referenceSession;
  RecordingProgress referenceProgress;
  app::RunConversion(referenceSession, reference.Name("D.hed"), reference.Name("w"), referenceProgress);

  TempDir dir;
  CopySampleDistrict(dir.Path());
  run::Session session;
  FileTakingProgress progress(dir);
  app::RunConversion(
      session, dir.Name("D.hed"), dir.Name("w"), progress, {},
      [&](const std::string& base, const check::DataSetPathOf& pathOf, const check::CheckOptions& options) {
        // The check starts once every file is gone (each is small enough to
        // wait in its feed meanwhile).
        while (!progress.lastStepStarted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return check::CheckDataSet(base, pathOf, options);
      });
  // Every input, the header included, is gone by the end, yet the outputs below match the
  // reference.
  for (const char* extension : {".hed", ".tcp", ".pnt", ".atr", ".pol", ".cos", ".und", ".lin", ".map"})
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / (std::string("D") + extension))) << extension;
  EXPECT_EQ(progress.warnings, referenceProgress.warnings);
  EXPECT_EQ(progress.lines.back(), referenceProgress.lines.back());  // the check's summary
  // Every layer, the workspace, the project and the findings as from files
  // that stay (the workbook says when it was written).
  const auto written = FilesWritten(dir.Path());
  // Compares every reference file byte for byte. DCheck.xlsx is skipped because its content
  // records when it was written, and the counts must match too, so no file is missing or extra.
  for (const auto& [name, bytes] : FilesWritten(reference.Path())) {
    if (name == "DCheck.xlsx") continue;
    const auto found = written.find(name);
    EXPECT_TRUE(found != written.end() && found->second == bytes) << name;
  }
  EXPECT_EQ(written.size(), FilesWritten(reference.Path()).size());
}

// A district whose boundary points fill many blocks of their feed: the
// layers reach the end of what may wait for the check long before the end
// of the file.
void WriteManyPoints(const TempDir& dir) {
  CopySampleDistrict(dir.Path());
  for (const char* extension : {".atr", ".pol", ".cos", ".und", ".lin"})
    std::filesystem::remove(dir.Path() / (std::string("D") + extension));
  std::string points;
  for (int i = 0; i < 300000; ++i) points += "P" + std::to_string(i) + ",-1234.5,6789.5\r\n";
  WriteFile(dir.Path() / "D.pnt", points);
}

// A check that takes the first boundary point and then does what `then` does.
app::DataSetChecker TakingOnePointThen(std::function<check::CheckResult()> then) {
  // Opens .pnt through options.feedOf, the run's feed, not the file on disk, and takes one line
  // before handing over to then. The EXPECT_TRUEs record a failure without stopping the check.
  return [then](const std::string&, const check::DataSetPathOf& pathOf, const check::CheckOptions& options) {
    toolkit::RecordReader points;
    EXPECT_TRUE(points.Open(pathOf(".pnt"), options.feedOf(pathOf(".pnt"))));
    std::string_view line;
    EXPECT_TRUE(points.ReadLine(line));
    return then();
  };
}

// The check stops reading .pnt after one line and throws while the layers are still feeding it.
// The run must stop waiting on that feed and finish the layers.
TEST(ConversionRunTest, ACheckThatFailsWhileTheLayersFeedItLeavesTheConversionStanding) {
  TempDir dir;
  WriteManyPoints(dir);
  run::Session session;
  RecordingProgress progress;
  app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress, {},
                     TakingOnePointThen([]() -> check::CheckResult {
                       throw toolkit::RunError(toolkit::UserText::FromUtf8("D.pnt: 読めません"));
                     }));
  EXPECT_TRUE(progress.HasWarning("検査を完了できませんでした: D.pnt: 読めません"));
  const std::string mid = ReadFile(dir.Path() / "DPnt.mid");
  // Every one of the 300000 points reached the layer, one line each.
  EXPECT_EQ(std::count(mid.begin(), mid.end(), '\n'), 300000);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "w.wor"));
}

// The check waits for the registries the layers fill from .pnt and .atr:
// a check that has not taken those files by then never will, and the layers
// must not wait for it to.
TEST(ConversionRunTest, ACheckThatWaitsForTheRegistriesWithoutTakingTheirFilesHoldsNothingUp) {
  // The checker never opens .pnt, so it never reads the feed; it waits only for the registries.
  // The layers must finish all 300000 points regardless, or awaitRegistries would never return.
  TempDir dir;
  WriteManyPoints(dir);
  run::Session session;
  RecordingProgress progress;
  int32_t pointsSeen = 0;
  app::RunConversion(
      session, dir.Name("D.hed"), dir.Name("w"), progress, {},
      [&](const std::string&, const check::DataSetPathOf&, const check::CheckOptions& options) {
        options.awaitRegistries();
        pointsSeen = options.registered.points->Count();
        return check::CheckResult();
      });
  EXPECT_EQ(pointsSeen, 300000);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "w.wor"));
}

// The check takes one point, then sleeps while the layers fill what the feed may hold and wait. It
// then asks for a stop and polls StopIfInterrupted, which throws Interrupted, and the whole run
// must end with it.
TEST(ConversionRunTest, AStopAskedForWhileTheLayersWaitForTheCheckEndsTheRun) {
  TempDir dir;
  WriteManyPoints(dir);
  run::Session session;
  RecordingProgress progress;
  EXPECT_THROW(app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress, {},
                                  TakingOnePointThen([]() -> check::CheckResult {
                                    // The layers fill what may wait, and wait.
                                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                    toolkit::RequestStop();
                                    // A check at work answers at its next unit of work.
                                    for (;;) {
                                      toolkit::StopIfInterrupted();
                                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                    }
                                  })),
               toolkit::Interrupted);
  // The stop request outlives the throw, so it is cleared before the assertions and the tests
  // after this one.
  toolkit::ClearStopRequest();
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "w.wor"));
  // Neither the workspace nor the point layer the run was writing when it stopped is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "DPnt.mid"));
}

TEST(ConversionRunTest, ARunThatStopsWhileItsCheckWaitsForALineEndsAtOnce) {
  TempDir dir;
  CopySampleDistrict(dir.Path());
  std::string figures = ReadFile(dir.Path() / "D.pol");
  // The index just after the second '\n', where the third line begins.
  const size_t third = figures.find('\n', figures.find('\n') + 1) + 1;
  // The NUL goes after the third line's first character. The layers stop there, and the run must
  // end without waiting for the check, which is waiting for a line that will not come.
  figures.insert(third + 1, std::string(1, '\0'));  // the third line holds a NUL: the layers stop there
  WriteFile(dir.Path() / "D.pol", figures);
  run::Session session;
  RecordingProgress progress;
  try {
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
    ADD_FAILURE() << "the run did not stop";
  } catch (const toolkit::RunError& error) {
    // The message names the file and line, then which tables were not written (DPol and DPLin),
    // both of which .pol feeds.
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()),
              dir.Name("D.pol") + ":3: NUL バイト (0x00) があります。ファイルが壊れています" +
                  "（DPol、DPLin は書き込まれていません）");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "w.wor"));
}

}  // namespace
}  // namespace velmaran

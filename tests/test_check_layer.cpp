// The findings as a MapInfo point layer (<prefix>Check.mif/.mid): the
// findings with a place only (their position, or a point inside the parcel
// they are about) under their numbers in the reports, each row one line
// whatever the input's bytes,
// texts cut to their columns at character boundaries, and a file pair that
// GDAL reads back whole and without a warning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "layers/coord_sys_tables.h"
#include "report/check_layer.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/random_findings.h"
#include "test_support/shell.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran::report {
namespace {

using testing::ReadLinesUtf8;
using testing::TempDir;

check::Finding PointFinding(std::string_view code, check::Severity severity, check::MapPoint position,
                            std::string cp932Message) {
  check::Finding finding;
  finding.code = code;
  finding.severity = severity;
  finding.file = "D.pnt";
  finding.line = 4;
  finding.position = position;
  finding.message = toolkit::UserText::FromCp932(cp932Message);
  return finding;
}

// One finding without a place, three positioned findings of each severity
// and one about a whole parcel, placed inside its figure.
std::vector<check::Finding> LayerFindings() {
  check::Finding overlap = PointFinding("overlap", check::Severity::Error, {-5150250, -35120500},
                                        toolkit::Sjis("重なり 1.250 ㎡"));
  // This parcel fills the 大字コード, 小字コード and 地番 columns of row 2 with "1", "1" and "8-1".
  overlap.parcel = check::ParcelKey{"1", "1", toolkit::Sjis("8-1")};
  check::Finding damaged =
      PointFinding("bad-value", check::Severity::Warning, {-5000001, -35000001},
                   "say \"x\"\r\nnext\x81");  // a quote, a line break, a lone lead byte (made "?")
  // The first key part has eleven characters, one more than its Char(10) column holds, so row 3
  // shows only "1234567890".
  damaged.parcel = check::ParcelKey{"12345678901", "2", toolkit::Sjis("地番")};
  // The position {0, 0} still counts as a place, so this finding gets a row and the point "0.000
  // 0.000"; it has no parcel, so its three parcel columns stay empty.
  check::Finding longMessage = PointFinding("unused-point", check::Severity::Info, {0, 0}, {});
  std::string message = "A";
  for (int i = 0; i < 127; ++i) message += toolkit::Sjis("長");  // 1 + 254 bytes
  longMessage.message = toolkit::UserText::FromCp932(message);
  longMessage.pointName = toolkit::Sjis("Ｋ１");
  check::Finding unplaced = PointFinding("attributes-without-figure", check::Severity::Error, {},
                                         toolkit::Sjis("図形がありません"));
  // With its position cleared and no parcel or figurePlace, this finding has no place: it takes
  // number 1 but gets neither a .mid row nor a point.
  unplaced.position.reset();
  check::Finding sheet = PointFinding("unknown-map-sheet", check::Severity::Warning, {},
                                      toolkit::Sjis("地図番号「E-2」の図郭がありません"));
  sheet.file = "D.atr";
  sheet.line = 12;
  sheet.position.reset();
  // With no position, this figurePlace is what puts the finding on the layer, at -5100.000
  // -35100.000.
  sheet.figurePlace = check::MapPoint{-5100000, -35100000};
  sheet.parcel = check::ParcelKey{"1", "2", "10"};
  // The order here fixes the numbers: unplaced 1, overlap 2, damaged 3, longMessage 4, sheet 5.
  return {unplaced, overlap, damaged, longMessage, sheet};
}

// The fixture writes the layer before each test into that test's own temporary directory; each
// test then reads the files back or hands them to ogrinfo.
class CheckLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dereference expects the lookup to yield a clause for these arguments; the header test
    // expects this clause verbatim after "CoordSys".
    coordSysClause = *layers::CoordSysClause(9, 2);
    // The Bounds line lists Y before X: MinY -15191 and MinX -45131 give "(-15191,-45131)", and
    // MaxY 5000 and MaxX -25000 give "(5000,-25000)".
    toolkit::LayerExtent extent;
    extent.MinX = -45131;
    extent.MinY = -15191;
    extent.MaxX = -25000;
    extent.MaxY = 5000;
    findings = LayerFindings();
    // The prefix ends in "/" and "D" is appended to it, so the pair lands inside the directory as
    // DCheck.mif and DCheck.mid.
    WriteCheckLayer(dir.Path().string() + "/", "D", toolkit::CoordSysLine{coordSysClause, extent}, findings);
  }

  TempDir dir;
  std::string coordSysClause;
  std::vector<check::Finding> findings;
};

TEST_F(CheckLayerTest, HeaderNamesTheColumnsInTheDistrictsCoordinateSystem) {
  const auto mif = ReadLinesUtf8(dir.Path() / "DCheck.mif");
  // Nineteen lines reach the blank line after "Data" and the first object at index 18, so the file
  // must have at least that many lines.
  const std::vector<std::string> header(mif.begin(), mif.begin() + 19);
  EXPECT_EQ(header, (std::vector<std::string>{
                        "Version 300",
                        "Charset \"WindowsJapanese\"",
                        "Delimiter \",\"",
                        "CoordSys " + coordSysClause + " Bounds (-15191,-45131) (5000,-25000)",
                        "Columns 11",
                        "  番号 Integer",
                        "  項目コード Char(32)",
                        "  項目 Char(60)",
                        "  重要度 Char(6)",
                        "  ファイル Char(254)",
                        "  行 Integer",
                        "  大字コード Char(10)",
                        "  小字コード Char(10)",
                        "  地番 Char(60)",
                        "  筆界点名称 Char(30)",
                        "  内容 Char(254)",
                        "Data",
                        "",
                        "Point     -5150.250   -35120.500",
                    }));
}

TEST_F(CheckLayerTest, OneRowAndPointForEachPlacedFindingUnderItsNumber) {
  const auto mid = ReadLinesUtf8(dir.Path() / "DCheck.mid");
  std::string cut = "A";
  for (int i = 0; i < 126; ++i) cut += "長";  // the 127th character would end past byte 254
  EXPECT_EQ(
      mid,
      (std::vector<std::string>{
          "2,\"overlap\",\"筆の重なり\",\"エラー\",\"D.pnt\",4,\"1\",\"1\",\"8-1\",\"\",\"重なり 1.250 ㎡\"",
          // Line breaks become blanks, quotes are doubled; a message never ends
          // inside a character, so its lone lead byte is "?". The 大字コード is
          // cut to its ten bytes.
          "3,\"bad-value\",\"不正な値\",\"警告\",\"D.pnt\",4,\"1234567890\",\"2\",\"地番\",\"\","
          "\"say \"\"x\"\"  next?\"",
          "4,\"unused-point\",\"使われていない筆界点\",\"情報\",\"D.pnt\",4,\"\",\"\",\"\",\"Ｋ１\",\"" +
              cut + "\"",
          "5,\"unknown-map-sheet\",\"存在しない地図番号\",\"警告\",\"D.atr\",12,\"1\",\"2\",\"10\",\"\","
          "\"地図番号「E-2」の図郭がありません\"",
      }));
  const auto mif = ReadLinesUtf8(dir.Path() / "DCheck.mif");
  // From index 18, each placed finding gives a Point line, with its first coordinate in
  // thousandths written first, followed by a Symbol line; both warnings share one Symbol, so the
  // symbol follows the severity.
  const std::vector<std::string> objects(mif.begin() + 18, mif.end());
  EXPECT_EQ(objects, (std::vector<std::string>{
                         "Point     -5150.250   -35120.500",
                         "    Symbol (34,16711680,12)",
                         "Point     -5000.001   -35000.001",
                         "    Symbol (34,16744448,12)",
                         "Point         0.000        0.000",
                         "    Symbol (34,255,12)",
                         "Point     -5100.000   -35100.000",
                         "    Symbol (34,16744448,12)",
                     }));
}

// FAIL() and GTEST_SKIP() only return from this helper, so every caller checks IsSkipped and
// HasFatalFailure itself; when CI is set, a missing ogrinfo fails the test instead of skipping it.
void RequireOgrInfo() {
  if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "ogrinfo (gdal-bin) is not installed";
    GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  }
}

TEST_F(CheckLayerTest, GdalReadsEveryFeatureWithoutAWarning) {
  RequireOgrInfo();
  if (IsSkipped() || HasFatalFailure()) return;
  // The command runs in the test's directory, so the relative name DCheck.mif finds the file; -ro
  // opens it read-only and -al lists every feature of every layer.
  const auto result = testing::RunCommand("ogrinfo -ro -al DCheck.mif", dir.Path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  // Any text at all on standard error counts as a complaint, including warnings.
  EXPECT_EQ(result.err, "") << "ogrinfo complained";
  EXPECT_EQ(result.out.find("Warning"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Feature Count: 4"), std::string::npos) << result.out;
  size_t features = 0;
  // Counting the "OGRFeature(" headings checks the features actually read, not only the count in
  // the summary.
  for (size_t at = 0; (at = result.out.find("OGRFeature(", at)) != std::string::npos; ++at) ++features;
  EXPECT_EQ(features, 4u);
  EXPECT_NE(result.out.find("番号 (Integer) = 5"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("行 (Integer) = 12"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("項目 (String) = 存在しない地図番号"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("重要度 (String) = 警告"), std::string::npos) << result.out;
  // When read back, the doubled quotes are single again, and the CRLF shows as the two blanks it
  // became in the .mid.
  EXPECT_NE(result.out.find("内容 (String) = say \"x\"  next?"), std::string::npos) << result.out;
  // The WKT form drops trailing zeros, so -5150.250 reads as -5150.25.
  EXPECT_NE(result.out.find("POINT (-5150.25 -35120.5)"), std::string::npos) << result.out;
}

TEST(CheckLayer, GdalReadsEveryFeatureWhateverBytesTheTextsHold) {
  RequireOgrInfo();
  if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
  TempDir dir;
  const auto findings = testing::RandomFindings(300);
  toolkit::LayerExtent extent;
  // The bounds are the same on both axes and symmetric around zero.
  extent.MinX = extent.MinY = -2147484;
  extent.MaxX = extent.MaxY = 2147484;
  WriteCheckLayer(dir.Path().string() + "/", "R", toolkit::CoordSysLine{"NonEarth Units \"m\"", extent},
                  findings);
  // The line count must equal the number of findings, so every random finding is expected to have
  // a place and each row to stay on one line.
  EXPECT_EQ(ReadLinesUtf8(dir.Path() / "RCheck.mid").size(), findings.size());
  // With -q the summary is left out, but the features are still printed, so they are counted the
  // same way as above.
  const auto result = testing::RunCommand("ogrinfo -ro -al -q RCheck.mif", dir.Path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "") << "ogrinfo complained";
  size_t features = 0;
  for (size_t at = 0; (at = result.out.find("OGRFeature(", at)) != std::string::npos; ++at) ++features;
  EXPECT_EQ(features, findings.size());
}

}  // namespace
}  // namespace velmaran::report

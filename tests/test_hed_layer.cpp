#include <gtest/gtest.h>

#include <cstdio>

#include "app/conversion_run.h"
#include "layers/coord_sys_tables.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"

namespace velmaran {
namespace {

using testing::CrLfLines;
using testing::ReadFile;
using testing::RecordingProgress;
using testing::TempDir;
using testing::WriteFile;

TEST(CoordSysTablesTest, ChoosesZoneAndDatum) {
  EXPECT_EQ(layers::CoordSysClause(1, 1), "Earth Projection 8, 97, 7, 129.5, 33, 0.9999, 0, 0");
  for (int32_t datum : {2, 0, -1}) {
    EXPECT_EQ(layers::CoordSysClause(1, datum), "Earth Projection 8, 152, 7, 129.5, 33, 0.9999, 0, 0");
  }
  EXPECT_EQ(layers::CoordSysClause(9, 1), "Earth Projection 8, 97, 7, 139.8333333333, 36, 0.9999, 0, 0");
  EXPECT_EQ(layers::CoordSysClause(9, 2), "Earth Projection 8, 152, 7, 139.8333333333, 36, 0.9999, 0, 0");
  EXPECT_EQ(layers::CoordSysClause(19, 2), "Earth Projection 8, 152, 7, 154, 26, 0.9999, 0, 0");
  EXPECT_EQ(layers::CoordSysClause(0, 1), "NonEarth Units \"m\" ");
  EXPECT_EQ(layers::CoordSysClause(0, 2), "NonEarth Units \"m\" ");
  EXPECT_EQ(layers::CoordSysClause(20, 2), std::nullopt);
  EXPECT_EQ(layers::CoordSysClause(-1, 2), std::nullopt);
}

// The origins of the plane rectangular zones in degrees and minutes, as the
// zones are defined: a clause must carry each longitude to within half of
// its tenth decimal, or reprojected points move by centimetres.
TEST(CoordSysTablesTest, OriginsMatchTheZoneDefinitionsToTenDecimals) {
  struct Origin {
    int degrees;
    int minutes;
    int latitude;
  };
  const Origin origins[20] = {{0, 0, 0},     {129, 30, 33}, {131, 0, 33},  {132, 10, 36}, {133, 30, 33},
                              {134, 20, 36}, {136, 0, 36},  {137, 10, 36}, {138, 30, 36}, {139, 50, 36},
                              {140, 50, 40}, {140, 15, 44}, {142, 15, 44}, {144, 15, 44}, {142, 0, 26},
                              {127, 30, 26}, {124, 0, 26},  {131, 0, 26},  {136, 0, 20},  {154, 0, 26}};
  for (int32_t zone = 1; zone <= 19; ++zone) {
    for (int32_t datum : {1, 2}) {
      const std::string clause = layers::CoordSysClause(zone, datum).value();
      SCOPED_TRACE(clause);
      const std::string prefix = std::string("Earth Projection 8, ") + (datum == 1 ? "97" : "152") + ", 7, ";
      ASSERT_EQ(clause.substr(0, prefix.size()), prefix);
      double longitude = 0;
      int latitude = 0;
      char rest[32] = {};
      ASSERT_EQ(std::sscanf(clause.c_str() + prefix.size(), "%lf, %d, %31[^\n]", &longitude, &latitude, rest),
                3);
      EXPECT_NEAR(longitude, origins[zone].degrees + origins[zone].minutes / 60.0, 0.5e-10);
      EXPECT_EQ(latitude, origins[zone].latitude);
      EXPECT_STREQ(rest, "0.9999, 0, 0");
    }
  }
}

// Converts a data set made of one header file; returns the Hed .mid.
class HedLayerTest : public ::testing::Test {
 protected:
  std::string Convert(const std::vector<std::string>& utf8Lines) {
    WriteFile(dir.Path() / "D.hed", CrLfLines(utf8Lines));
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
    return testing::ReadFileUtf8(dir.Path() / "DHed.mid");
  }

  // The clause of the run's coordinate system line, as its layer of check
  // findings (written by every run) declares it.
  std::string CoordSysOfTheRun() {
    for (const std::string& line : testing::ReadLinesUtf8(dir.Path() / "DCheck.mif")) {
      if (line.rfind("CoordSys ", 0) == 0) return line.substr(9, line.find(" Bounds (") - 9);
    }
    return "no CoordSys line";
  }

  TempDir dir;
  run::Session session;
  RecordingProgress progress;
};

TEST_F(HedLayerTest, WritesOneRowPerRecordWithItsHeader) {
  EXPECT_EQ(
      Convert({"13101,見本市,9,,測量社,200304,本町地区,12.50,2,Ver2.0,extra"}),
      "13101,\"見本市\",9,,\"測量社\",\"200304\",\"本町地区\",12.50,2,\"測地成果２０００\",\"Ver2.0\"\r\n");
  EXPECT_EQ(ReadFile(dir.Path() / "DHed.mif"),
            CrLfLines({"Version 300", "Charset \"WindowsJapanese\"", "Delimiter \",\"", "Columns 11",
                       "  市区町村コード Integer", "  市区町村名  Char(60)", "  座標系  SmallInt",
                       "  変換情報 SmallInt", "  作成者  CHAR(60)", "  作成年月  CHAR(12)",
                       "  調査地区名 CHAR(60)", "  作成面積 Float", "  測地成果C Smallint",
                       "  測地成果 CHAR(16)", "  バージョン Char(30)", "Data", "", "none"}));
  EXPECT_EQ(CoordSysOfTheRun(), "Earth Projection 8, 152, 7, 139.8333333333, 36, 0.9999, 0, 0");
}

TEST_F(HedLayerTest, TrimsLinesSkipsBlankOnesAndTheLastRecordWins) {
  EXPECT_EQ(Convert({"", "   ", " \t1,A,9,x,,,,,1,V \t", "2,B,3,,,,,,,", ""}),
            "1,\"A\",9,x,\"\",\"\",\"\",0,1,\"明治成果\",\"V\"\r\n"
            "2,\"B\",3,,\"\",\"\",\"\",0,0,\"測地成果２０００\",\"\"\r\n");
  EXPECT_EQ(CoordSysOfTheRun(), "Earth Projection 8, 152, 7, 132.1666666667, 36, 0.9999, 0, 0");
  EXPECT_EQ(testing::ReadLinesUtf8(dir.Path() / "DHed.mif").size(), 19u);  // 17 header lines, two objects
}

TEST_F(HedLayerTest, NonNumericCodesGiveZeroAndAZoneOutsideTheTablesIsLocal) {
  EXPECT_EQ(Convert({"x,A,y,,,,,,z,"}), "0,\"A\",0,,\"\",\"\",\"\",0,0,\"測地成果２０００\",\"\"\r\n");
  EXPECT_EQ(CoordSysOfTheRun(), "NonEarth Units \"m\" ");

  Convert({"1,A,25,,,,,,2,"});
  EXPECT_EQ(CoordSysOfTheRun(), "NonEarth Units \"m\" ");
  EXPECT_TRUE(progress.HasWarning("座標系 25 は 0 から 19 の範囲外です。ローカル座標系として変換します"));
}

// The coordinate system is the run's own: a header file without records does
// not take the one of the district converted before it in the same session,
// and declares the local system rather than none.
TEST_F(HedLayerTest, AHeaderFileWithoutRecordsGivesTheLocalSystemWhateverCameBefore) {
  Convert({"1,A,9,,,,,,2,"});
  ASSERT_EQ(CoordSysOfTheRun(), "Earth Projection 8, 152, 7, 139.8333333333, 36, 0.9999, 0, 0");
  EXPECT_EQ(Convert({"  ", ""}), "");
  EXPECT_EQ(CoordSysOfTheRun(), "NonEarth Units \"m\" ");
  EXPECT_TRUE(
      progress.HasWarning(dir.Name("D.hed") + " に地区の行がありません。ローカル座標系として変換します"));
}

}  // namespace
}  // namespace velmaran

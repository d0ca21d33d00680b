/*
 * Tests the conversion of sheet records into the Map layer. Each record becomes one .mid row and
 * one closed four-corner region in the .mif objects, and the region's pen colour comes from the
 * session's style settings. A corner that is no number, or a record with too few fields, makes
 * Convert throw before the .mif file exists.
 */
#include <gtest/gtest.h>

#include "test_support/data_set.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using Lines = std::vector<std::string>;
class MapLayerTest : public testing::LayerTest {};

TEST_F(MapLayerTest, OneFrameRegionPerSheetInFieldOrder) {
  Input(".hed", {"1,A,9,,,,,,2,"});
  // The first record has one field more than the layer's columns, and the row shows that field
  // dropped.
  Input(".map", {"地図1,500,-45000,12000,-44800,12000,-44800,12300,-45000,12300.5,見本市,3,1,"
                 "200304,200305,a,b,c,d,e,f,g,h,i,j,k,l,m,n,ignored",
                 "地図2,500,-45000.25,12000,-44800,12000,-44800,12300,-45000,12300,,,,"});
  Convert();
  // A text column is inserted after the kind code, filled from the code and left empty when the
  // code is empty.
  EXPECT_EQ(
      Output("Map.mid"),
      (Lines{
          "\"地図1\",500,-45000,12000,-44800,12000,-44800,12300,-45000,12300.5,\"見本市\",3,\"土地改良の確定図\","
          "1,\"200304\",\"200305\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\",\"l\",\"m\",\"n\"",
          "\"地図2\",500,-45000.25,12000,-44800,12000,-44800,12300,-45000,12300,\"\",,\"\",,\"\",\"\",\"\","
          "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""}));
  const Lines objects = Objects("Map");
  ASSERT_EQ(objects.size(), 16u);
  // Corners are written Y first, then X, and the first record's 12300.5 keeps its fraction in
  // three decimals.
  EXPECT_EQ(Lines(objects.begin(), objects.begin() + 8),
            (Lines{"Region  1", "     4", "    12000.000    -45000.000", "    12000.000    -44800.000",
                   "    12300.000    -44800.000", "    12300.500    -45000.000", "Pen (1,2,32896)",
                   "Brush (1,0,16777215)"}));
  EXPECT_EQ(objects[10], "    12000.000    -45000.250");

  const Lines mif = Output("Map.mif");
  EXPECT_EQ(
      mif[3],
      "CoordSys Earth Projection 8, 152, 7, 139.8333333333, 36, 0.9999, 0, 0 Bounds (2000,-55000) (22300,-34800)");
  EXPECT_EQ(mif[4], "Columns 30");
  EXPECT_EQ(mif[7], "  図郭左下X座標  Float");
  EXPECT_EQ(mif[12], "  図郭右上Ｙ座標 Float");
  EXPECT_EQ(MapFromLine(), "Map From DCheck,DMap");
}

TEST_F(MapLayerTest, TheFrameColourComesFromTheSettings) {
  session.styles.lineColours.sheetFrame = 255;
  Input(".map", {"M,500,0,0,0,1,1,1,1,0"});
  Convert();
  EXPECT_EQ(Objects("Map")[6], "Pen (1,2,255)");
}

TEST_F(MapLayerTest, ACornerThatIsNoNumberStopsTheRunInThePreScan) {
  Input(".map", {"M,500,0,0,0,1,1,1,x,0"});
  EXPECT_THROW(Convert(), toolkit::RunError);
  EXPECT_FALSE(Exists("Map.mif"));
  // A record one field short of the last corner also stops the run.
  Input(".map", {"M,500,0,0,0,1,1,1,1"});  // a short record
  EXPECT_THROW(Convert(), toolkit::RunError);
}

}  // namespace
}  // namespace velmaran

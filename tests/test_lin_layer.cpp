#include <gtest/gtest.h>

#include "test_support/data_set.h"

namespace velmaran {
namespace {

using Lines = std::vector<std::string>;

class LinLayerTest : public testing::LayerTest {
 protected:
  void SetUp() override {
    // Full-width names (a half-width vertex name is looked up in full width),
    // one mixed-width name, and a half-width one no vertex line can reach.
    Input(".pnt",
          {"Ｐ１,-100,200", "Ｐ２,-100.5,201", "Ｐ３,-101,202.25", "Ｋ１,-45000,12000", "Ａ1,5,6", "H1,7,8"});
  }
};

TEST_F(LinLayerTest, BoundariesThroughRegisteredPoints) {
  Input(".lin", {"\"2,3\"", "P1", "P2", "P3", "1,2,ignored", "K1", "P1", "3,2", "Ａ1", "Ｋ１"});
  Convert();
  EXPECT_EQ(Output("Lin.mid"), (Lines{"2,\"仮大字界線\",3", "1,\"仮小字界線\",2", "3,\"仮市区町村界線\",2"}));
  EXPECT_EQ(
      Objects("Lin"),
      (Lines{"Pline      3", "      200.000      -100.000", "      201.000      -100.500",
             "      202.250      -101.000", "Pen (2, 2,8421376)", "Pline      2",
             "    12000.000    -45000.000", "      200.000      -100.000", "Pen (2, 2,65535)", "Pline      2",
             "        6.000         5.000", "    12000.000    -45000.000", "Pen (2, 2,65280)"}));
  const Lines mif = Output("Lin.mif");
  EXPECT_EQ(Lines(mif.begin() + 4, mif.begin() + 8),
            (Lines{"Columns 3", "  仮行政界線C SmallInt", "  仮行政界線 CHAR(14)", "  折れ点数 Integer"}));
  // Neither table that has labels: the map window labels only the check's findings.
  EXPECT_EQ(MapFromLine(), "Map From DCheck,DPnt,DLin");
  EXPECT_EQ(Workspace().back(), "     Visibility On");
}

TEST_F(LinLayerTest, UnknownKindsAndCountsAndTheColourSettings) {
  session.styles.lineColours.provisionalOazaBoundary = 255;
  Input(".lin", {"01,2", "P1", "P2", "4,2", "P1", "P2", "x,2", "P1", "P2", "1,0", "2", "2,2", "P1", "P3"});
  Convert();
  EXPECT_EQ(Output("Lin.mid"), (Lines{"01,\"仮小字界線\",2", "4,\"\",2", "x,\"\",2", "1,\"仮小字界線\",0",
                                      "2,\"仮大字界線\",", "2,\"仮大字界線\",2"}));
  const Lines objects = Objects("Lin");
  EXPECT_EQ(objects[3], "Pen (2, 2,65535)");
  EXPECT_EQ(objects[7], "Pen (2, 2,0)");
  EXPECT_EQ(objects[11], "Pen (2, 2,0)");
  // A count of 0 (or none) reads no vertex line and gets no object; the next line is a header.
  EXPECT_EQ(objects[12], "none");
  EXPECT_EQ(objects[13], "none");
  EXPECT_EQ(objects[14], "Pline      2");
  EXPECT_EQ(objects.back(), "Pen (2, 2,255)");
}

TEST_F(LinLayerTest, UnknownVerticesAreLeftOutCountedAndNeverLeaveAShortPolyline) {
  Input(".lin", {"1,4", "P1", "NOPE", "P2", "H1", "1,2", "P1", "Ｐ１,", "2,3", "P3"});
  Convert();
  EXPECT_EQ(Output("Lin.mid"), (Lines{"1,\"仮小字界線\",4", "1,\"仮小字界線\",2", "2,\"仮大字界線\",3"}));
  EXPECT_EQ(Objects("Lin"), (Lines{"Pline      2", "      200.000      -100.000",
                                   "      201.000      -100.500", "Pen (2, 2,65535)", "none", "none"}));
  // Each vertex named with the line its boundary begins on.
  EXPECT_EQ(progress.warnings,
            (Lines{dir.Name("D.lin") + " はグループの途中で終わっています（足りない行は読みません）",
                   "筆界点が見つからない折れ点 3 件: NOPE（仮行政界線 1 行目）、H1（仮行政界線 1 行目）、"
                   "Ｐ１,（仮行政界線 6 行目）"}));
}

TEST_F(LinLayerTest, AnEmptyFileGivesTheHeaderAndIsListed) {
  InputBytes(".lin", "");
  Convert();
  EXPECT_EQ(Output("Lin.mif").size(), 10u);
  EXPECT_EQ(Output("Lin.mid"), Lines{});
  EXPECT_EQ(MapFromLine(), "Map From DCheck,DPnt,DLin");
}

}  // namespace
}  // namespace velmaran

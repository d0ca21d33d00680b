/*
 * Checks the point layer end to end through LayerTest. Input writes a layer file into the data
 * set, Convert runs the conversion, and Output and Objects read back the MID rows and the MIF
 * objects. ConvertLayers exposes the point registry that the same run fills. The cases cover coded
 * columns turned into labels, a missing or empty file, and a bad number that stops the run before
 * the layer is written.
 */
#include <gtest/gtest.h>

#include "test_support/data_set.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using Lines = std::vector<std::string>;
class PntLayerTest : public testing::LayerTest {};

TEST_F(PntLayerTest, RowsPointsAndRegistryEntries) {
  // The quoted full-width name keeps its quotes, which are doubled inside the MID text. Empty code
  // fields give the default labels seen in the second and third rows.
  Input(".pnt", {"P1,-45000.25,12000.5,35.2,3,2,11,200304,7,2,T1,twelfth", "1001,2.0625,-2.0625",
                 "\"Ｋ１\",6789.012,-12345.6,,01,,,,,,", "P4,0,0,,x,9,13,,10,3,"});
  Convert();
  EXPECT_EQ(
      Output("Pnt.mid"),
      (Lines{
          "\"P1\",-45000.25,12000.5,35.2,3,\"折れ点\",2,\"筆界基準杭\",11,\"マンホール利用\",\"200304\",7,"
          "\"ＧＰＳ法\",2,\"実測\",\"T1\"",
          "\"1001\",2.0625,-2.0625,,,\"筆界点\",,\"不明等\",,\"不明\",\"\",,\"不明等\",,\"アナログ＋デジタル\",\"\"",
          "\"\"\"Ｋ１\"\"\",6789.012,-12345.6,,01,\"筆界点\",,\"不明等\",,\"不明\",\"\",,\"不明等\",,"
          "\"アナログ＋デジタル\",\"\"",
          "\"P4\",0,0,,x,\"筆界点\",9,\"\",13,\"\",\"\",10,\"\",3,\"\",\"\""}));
  // Each object line prints the third field before the second, to three decimals, so -2.0625 shows
  // as -2.063.
  EXPECT_EQ(Objects("Pnt"), (Lines{"Point     12000.500   -45000.250", "    Symbol (40,0,4)",
                                   "Point        -2.063        2.063", "    Symbol (40,0,4)",
                                   "Point    -12345.600     6789.012", "    Symbol (40,0,4)",
                                   "Point         0.000        0.000", "    Symbol (40,0,4)"}));
  const Lines mif = Output("Pnt.mif");
  EXPECT_EQ(mif[4], "Columns 16");
  EXPECT_EQ(mif[10], "  筆界点区分  CHAR(6)");
  EXPECT_EQ(mif[20], "  図根点等の兼用 Char(30)");

  const registry::PointRegistry& points = ConvertLayers().points;
  registry::PointEntry entry;
  int32_t index = 0;
  ASSERT_TRUE(points.FindPoint("1001", entry, index));
  // mapX holds the third field and mapY the second, in thousandths: 12000.5 becomes 12000500 and
  // -2.0625 becomes -2063.
  EXPECT_EQ(entry.mapX, -2063);
  EXPECT_EQ(entry.mapY, 2063);
  ASSERT_TRUE(points.FindPoint("P1", entry, index));
  EXPECT_EQ(entry.mapX, 12000500);
  EXPECT_EQ(entry.mapY, -45000250);
  EXPECT_FALSE(points.FindPoint("Ｋ１", entry, index));  // registered with its quotes
}

TEST_F(PntLayerTest, AMissingFileWritesNothingAndAnEmptyOneAHeaderAndNoPoints) {
  Convert();
  EXPECT_FALSE(Exists("Pnt.mif"));
  EXPECT_EQ(ConvertLayers().points.Count(), 0);

  InputBytes(".pnt", "");
  Convert();
  EXPECT_EQ(ConvertLayers().points.Count(), 0);
  // An empty file still gives the full 23-line header, and the layer joins the Map From line.
  EXPECT_EQ(Output("Pnt.mif").size(), 23u);
  EXPECT_EQ(MapFromLine(), "Map From DCheck,DPnt");
}

TEST_F(PntLayerTest, ABadCoordinateStopsTheRunWithoutTheLayer) {
  Input(".tcp", {"T,0,0"});  // so that the extent scan does not read the points
  Input(".pnt", {"P1,1,2", "P2,1e999,2", "P3,1,2"});
  try {
    Convert();
    FAIL() << "the run did not stop";
  } catch (const toolkit::RunError& error) {
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()),
              dir.Name("D.pnt") + ":2: '1e999' は浮動小数点数ではありません（DPnt は書き込まれていません）");
  }
  EXPECT_TRUE(Exists("Tcp.mid"));
  EXPECT_FALSE(Exists("Pnt.mif"));
  EXPECT_FALSE(Exists("Pnt.mid"));
}

}  // namespace
}  // namespace velmaran

/*
 * Converts small .tcp inputs through the shared layer fixture and checks the Tcp layer's .mid
 * rows, .mif header, map objects and the workspace's Map From line. Each test writes its inputs,
 * runs Convert and reads what was written. A run that fails must leave no layer file behind.
 */
#include <gtest/gtest.h>

#include "test_support/data_set.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using Lines = std::vector<std::string>;
class TcpLayerTest : public testing::LayerTest {};

TEST_F(TcpLayerTest, RowsLabelsAndSymbolsByKind) {
  Input(".hed", {"1,A,9,,,,,,2,"});
  // The fifth field is the kind: 3, empty, 0, and codes 12, 15 and -1. T3 also carries codes 9,
  // -1, 13 and 5 in its later coded fields.
  Input(".tcp", {"T1,-45000.25,12000.5,35.2,3,1,2,4,200304,2,eleventh", "T2,2.0625,-2.0625,,,,,,,",
                 "T3,0,0,,0,9,-1,13,,5", "T4,0,0,,12", "T5,0,0,,15", "T6,0,0,,-1"});
  Convert();
  // A code with no label gives an empty label, while an empty field gives the labels shown for T2.
  // The date text stays quoted as written.
  EXPECT_EQ(
      Output("Tcp.mid"),
      (Lines{
          "\"T1\",-45000.25,12000.5,35.2,3,\"標定点\",1,\"１次（１級、１等）\",2,\"筆界基準杭\",4,\"コンクリート\","
          "\"200304\",2,\"ＧＰＳ法\"",
          "\"T2\",2.0625,-2.0625,,,\"基本三角点\",,\"不明\",,\"不明等\",,\"不明\",\"\",,\"不明\"",
          "\"T3\",0,0,,0,\"不明\",9,\"\",-1,\"\",13,\"\",\"\",5,\"\"",
          "\"T4\",0,0,,12,\"\",,\"不明\",,\"不明等\",,\"不明\",\"\",,\"不明\"",
          "\"T5\",0,0,,15,\"\",,\"不明\",,\"不明等\",,\"不明\",\"\",,\"不明\"",
          "\"T6\",0,0,,-1,\"\",,\"不明\",,\"不明等\",,\"不明\",\"\",,\"不明\""}));
  // Points are written second coordinate first, rounded to three decimals, so -2.0625 becomes
  // -2.063. Kinds 0, 12, 15 and -1 all get symbol 45.
  EXPECT_EQ(Objects("Tcp"),
            (Lines{"Point     12000.500   -45000.250", "    Symbol (43,0,9,\"chiseki\",0,0)",
                   "Point        -2.063        2.063", "    Symbol (33,255,9,\"chiseki\",0,0)",
                   "Point         0.000        0.000", "    Symbol (45,0,9,\"chiseki\",0,0)",
                   "Point         0.000        0.000", "    Symbol (45,0,9,\"chiseki\",0,0)",
                   "Point         0.000        0.000", "    Symbol (45,0,9,\"chiseki\",0,0)",
                   "Point         0.000        0.000", "    Symbol (45,0,9,\"chiseki\",0,0)"}));
  const Lines mif = Output("Tcp.mif");
  // 22 header lines, plus a Point line and a Symbol line for each of the 6 points.
  ASSERT_EQ(mif.size(), 22u + 12u);
  EXPECT_EQ(mif[4], "Columns 15");
  EXPECT_EQ(mif[8], "  標高   Float");
  EXPECT_EQ(mif[9], "  図根点種別C  Smallint");
  EXPECT_EQ(mif[19], "  測定方式 CHAR(8)");
  EXPECT_EQ(MapFromLine(), "Map From DCheck,DTcp");
}

TEST_F(TcpLayerTest, StylesComeFromTheSettingsPerKind) {
  // Kind 3's style is copied exactly, including the empty font and the negative size. Kind 14
  // changes only its font, and kind 4 keeps symbol 34.
  session.styles.symbolStyles[3].symbolNumber = 50;
  session.styles.symbolStyles[3].colour = 255;
  session.styles.symbolStyles[3].fontName = "";
  session.styles.symbolStyles[3].size = -2;
  session.styles.symbolStyles[14].fontName = toolkit::Sjis("記号");
  Input(".tcp", {"A,0,0,,3", "B,0,0,,3", "C,0,0,,14", "D,0,0,,4"});
  Convert();
  const Lines objects = Objects("Tcp");
  EXPECT_EQ(objects[1], "    Symbol (50,255,-2,\"\",0,0)");
  EXPECT_EQ(objects[3], objects[1]);
  EXPECT_EQ(objects[5], "    Symbol (45,0,9,\"記号\",0,0)");
  EXPECT_EQ(objects[7], "    Symbol (34,0,9,\"chiseki\",0,0)");
}

TEST_F(TcpLayerTest, AnEmptyFileGivesTheHeaderAndIsStillListed) {
  InputBytes(".tcp", "");
  Convert();
  EXPECT_EQ(Output("Tcp.mif").size(), 22u);
  EXPECT_EQ(Output("Tcp.mid"), Lines{});
  EXPECT_EQ(MapFromLine(), "Map From DCheck,DTcp");
}

TEST_F(TcpLayerTest, ABlankLineStopsTheRunBeforeAnyLayerIsWritten) {
  InputBytes(".tcp", "A,1,2\r\n\r\n");
  EXPECT_THROW(Convert(), toolkit::RunError);
  EXPECT_FALSE(Exists("Tcp.mif"));
  // A single line break after the last record is no blank line.
  InputBytes(".tcp", "A,1,2\r\n");
  EXPECT_NO_THROW(Convert());
}

}  // namespace
}  // namespace velmaran

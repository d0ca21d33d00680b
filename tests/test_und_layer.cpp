/*
 * Checks the Und layer. A group line's fourth field counts the constituent lines after it, and
 * each constituent becomes one .mid row that repeats the group's first four fields and adds its
 * place in the group. The layer writes no map objects.
 */
#include <gtest/gtest.h>

#include "test_support/data_set.h"

namespace velmaran {
namespace {

using Lines = std::vector<std::string>;
class UndLayerTest : public testing::LayerTest {};

TEST_F(UndLayerTest, ThreeConstituentsRepeatTheirUndeterminedParcel) {
  Input(".und",
        {"12,3,未定1,3,ignored", "12,3,本町,一丁目,15,3,200304,81,12.50,C1,カナ,所有者,100-0001,住所,1,extra",
         "12,3,本町,一丁目,16,0,,50,,,,,,,", "12,4,本町,二丁目,17"});
  Convert();
  const Lines rows = Output("Und.mid");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(
      rows[0],
      "12,3,\"未定1\",3,1,12,3,\"本町\",\"一丁目\",\"15\",3,\"筆界未定地\",\"200304\",81,\"道路\",12.50,"
      "\"C1\",\"カナ\",\"所有者\",\"100-0001\",\"住所\",1");
  EXPECT_EQ(
      rows[1],
      "12,3,\"未定1\",3,2,12,3,\"本町\",\"一丁目\",\"16\",0,\"\",\"\",50,\"\",0.0,\"\",\"\",\"\",\"\",\"\",");
  // A short line: missing fields are empty, labels of code 0, area "0.0".
  EXPECT_EQ(
      rows[2],
      "12,3,\"未定1\",3,3,12,4,\"本町\",\"二丁目\",\"17\",,\"\",\"\",,\"不明\",0.0,\"\",\"\",\"\",\"\",\"\",");
  EXPECT_EQ(Objects("Und"), (Lines{"none", "none", "none"}));
  const Lines mif = Output("Und.mif");
  EXPECT_EQ(mif[3], "Columns 22");
  EXPECT_EQ(mif[7], "  筆界未定地番数 CHAR(60)");
  EXPECT_EQ(mif[19], "  地積 FLoat");
}

TEST_F(UndLayerTest, CountsWithoutLinesConsumeNothingAndTheFileMayEndInsideAGroup) {
  // The counts empty, 0, -2 and x each make a group of no lines. Group E asks for 2 lines but the
  // file ends after 1, so it gives one row and a warning.
  Input(".und", {"1,1,A,", "1,1,B,0", "1,1,C,-2", "1,1,D,x", "2,2,E,2", "2,2,x,y,1,1"});
  Convert();
  const Lines rows = Output("Und.mid");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, 20), "2,2,\"E\",2,1,2,2,\"x\",");
  EXPECT_TRUE(
      progress.HasWarning(dir.Name("D.und") + " はグループの途中で終わっています（足りない行は読みません）"));
}

TEST_F(UndLayerTest, AnEmptyFileGivesTheHeaderOnly) {
  InputBytes(".und", "");
  Convert();
  EXPECT_EQ(Output("Und.mif").size(), 4u + 22u + 2u);
  EXPECT_EQ(Output("Und.mid"), Lines{});
}

}  // namespace
}  // namespace velmaran

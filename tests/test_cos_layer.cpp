/*
 * Checks how a .cos input becomes Cos.mid rows and a Cos.mif header. Each parcel line carries an
 * owner count in its sixth field and is followed by that many owner lines. The tests cover
 * repeated parcel fields, dropped extra fields, unusable counts, and empty or missing files.
 */
#include <gtest/gtest.h>

#include "test_support/data_set.h"

namespace velmaran {
namespace {

using Lines = std::vector<std::string>;
class CosLayerTest : public testing::LayerTest {};

TEST_F(CosLayerTest, OneRowPerOwnerRepeatingTheParcel) {
  // Count 002 gives owners 1 and 2, each row repeating the parcel. Counts 0, empty and -1 take no
  // owner lines and give no row. Fields past the expected ones are dropped.
  Input(".cos", {"12,3,本町,一丁目,15-2,002,extra", "C1,ヤマダ,山田,100-0001,東京都,1,2,x",
                 "C2,スズキ,鈴木,,,1,2", "12,3,本町,一丁目,16,0", "12,3,本町,一丁目,17,",
                 "12,3,本町,一丁目,18,-1", "12,3,本町,一丁目,19,1", "C3"});
  Convert();
  EXPECT_EQ(
      Output("Cos.mid"),
      (Lines{
          "12,3,\"本町\",\"一丁目\",\"15-2\",2,1,\"C1\",\"ヤマダ\",\"山田\",\"100-0001\",\"東京都\",\"1\",\"2\"",
          "12,3,\"本町\",\"一丁目\",\"15-2\",2,2,\"C2\",\"スズキ\",\"鈴木\",\"\",\"\",\"1\",\"2\"",
          "12,3,\"本町\",\"一丁目\",\"19\",1,1,\"C3\",\"\",\"\",\"\",\"\",\"\",\"\""}));
  EXPECT_EQ(Objects("Cos"), (Lines{"none", "none", "none"}));
  Lines mif = Output("Cos.mif");
  EXPECT_EQ(Lines(mif.begin(), mif.begin() + 5),
            (Lines{"Version 300", "Charset \"WindowsJapanese\"", "Delimiter \",\"", "Columns 14",
                   "  大字コード Integer"}));
  // Index 8 is the fifth column line, after the four header lines.
  EXPECT_EQ(mif[8], "  地番  CHAR(60)");
  EXPECT_EQ(mif[15], "  所有者住所 Char(60)");
}

TEST_F(CosLayerTest, ACountWithoutItsLinesConsumesNothingAndTheFileMayEndInsideAGroup) {
  // A line after a zero count is read as the next parcel line.
  Input(".cos", {"1,1,A,B,1,0", "2,2,C,D,2,3", "O1"});
  Convert();
  // Owner O1 gets index 1 and empty trailing fields, though two more lines were promised.
  EXPECT_EQ(Output("Cos.mid"), (Lines{"2,2,\"C\",\"D\",\"2\",3,1,\"O1\",\"\",\"\",\"\",\"\",\"\",\"\""}));
  EXPECT_EQ(Objects("Cos").size(), 1u);
  EXPECT_TRUE(
      progress.HasWarning(dir.Name("D.cos") + " はグループの途中で終わっています（足りない行は読みません）"));
}

TEST_F(CosLayerTest, AnEmptyFileGivesTheHeaderOnlyAndAMissingOneNothing) {
  InputBytes(".cos", "");
  Convert();
  EXPECT_EQ(Output("Cos.mif").size(), 4u + 14u + 2u);
  EXPECT_EQ(Output("Cos.mid"), Lines{});
  const Lines workspace = Workspace();
  EXPECT_NE(std::find(workspace.begin(), workspace.end(),
                      "Import \"DCos.mif\" Type \"MIF\" Into \"DCos.TAB\" Overwrite"),
            workspace.end());

  // Removing the earlier output too means the last check sees only what a run without input
  // writes.
  std::filesystem::remove(dir.Path() / "D.cos");
  std::filesystem::remove(dir.Path() / "DCos.mif");
  Convert();
  EXPECT_FALSE(Exists("Cos.mif"));
}

}  // namespace
}  // namespace velmaran

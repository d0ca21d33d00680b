// Fields that do not fit their columns: each kind of bad value is found with
// its severity (an error where the conversion would stop), its line and the
// point it belongs to; empty fields and good values are no findings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_data_set.h"
#include "check/field_rules.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran::check {
namespace {

TEST(CheckFieldsTest, AYearAndMonthIsSixDigitsOfAPlausibleDate) {
  for (const char* good : {"202104", " 202104 ", "186801", "210012", "２０２１０４"}) {
    EXPECT_TRUE(IsYearMonth(toolkit::Sjis(good))) << good;
  }
  for (const char* bad :
       {"", "202113", "202100", "186712", "210101", "2021", "20210415", "H15.04", "2021-4"}) {
    EXPECT_FALSE(IsYearMonth(toolkit::Sjis(bad))) << bad;
  }
}

TEST(CheckFieldsTest, ReadsIntegersAsTheConversionDoes) {
  EXPECT_EQ(ReadInteger("12"), 12);
  EXPECT_EQ(ReadInteger(" 007"), 7);
  EXPECT_EQ(ReadInteger("$1A"), 26);
  EXPECT_EQ(ReadInteger("-2147483648"), INT32_MIN);
  for (const char* bad : {"", "1.0", "12 ", "x", "2147483648"})
    EXPECT_FALSE(ReadInteger(bad).has_value()) << bad;
}

TEST(CheckFieldsTest, EachBadValueOfABoundaryPointIsFound) {
  testing::TempDir dir;
  const std::string good = ",-35000.000,-5000.000,10.00,1,2,3,202104,2,2,";
  testing::WriteFile(dir.Path() / "D.pnt", testing::CrLfLines({
                                               "P0" + good,
                                               "P1,abc,-5000.000,10.00,1,2,3,202104,2,2,",
                                               "P2,-35000.000,-5000.000,xyz,1,2,3,202104,2,2,",
                                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567" + good,
                                               "P3,-35000.000,-5000.000,10.00,9,2,3,202104,2,2,",
                                               "P4,-35000.000,-5000.000,10.00,x,2,3,202104,2,2,",
                                               "P5,-35000.000,-5000.000,10.00,1,2,3,H15.04,2,2,",
                                               "P6,-35000.000,-5000.000,,,,,,,,",
                                           }) +
                                               // A field of a lone lead byte, which would take the
                                               // first byte of the message's "」" for its second.
                                               "P7,-35000.000,-5000.000,10.00,\x81,2,3,202104,2,2,\r\n");
  CheckResult result = CheckDataSet(dir.Name("D"));
  // The other files are missing, the points stand on one place and P7's byte is
  // no code page 932 text: other items.
  std::erase_if(result.findings, [](const Finding& finding) { return finding.code != "bad-value"; });
  struct Expected {
    int64_t line;
    Severity severity;
    const char* point;
    const char* message;
  };
  const Expected expected[] = {
      {2, Severity::Error, "P1", "X座標「abc」は座標の数値ではありません（変換はこの行で止まります）"},
      {3, Severity::Warning, "P2", "標高「xyz」は数値ではありません"},
      {4, Severity::Warning, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567",
       "筆界点名称「ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567」は 34 バイトで、列の幅 30 バイトを超えます"},
      {5, Severity::Warning, "P3", "筆界点区分「9」は名称のないコードです"},
      {6, Severity::Warning, "P4", "筆界点区分「x」は整数ではありません"},
      {7, Severity::Warning, "P5", "測量年月「H15.04」は年月（YYYYMM）ではありません"},
      {9, Severity::Warning, "P7", "筆界点区分「?」は整数ではありません"},
  };
  ASSERT_EQ(result.findings.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Finding& finding = result.findings[i];
    EXPECT_EQ(finding.code, "bad-value");
    EXPECT_EQ(finding.file, "D.pnt");
    EXPECT_EQ(finding.line, expected[i].line);
    EXPECT_EQ(finding.severity, expected[i].severity) << expected[i].message;
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(finding.pointName), expected[i].point);
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(finding.message.Bytes()), expected[i].message);
  }
}

}  // namespace
}  // namespace velmaran::check

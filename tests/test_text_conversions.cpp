#include <gtest/gtest.h>

#include <string>

#include "test_support/hex.h"
#include "toolkit/text_width.h"
#include "toolkit/year_month.h"

namespace velmaran {
namespace {

using testing::Hex;

struct TextCase {
  std::string text;
  std::string expected;
};

// The 40 symbols in table order, half-width and full-width.
const std::string kHalfSymbols =
    "\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2a\x2b\x2c\x2d\x2e\x2f\x3a\x3b\x3c\x3d\x3e\x3f\x40\x5b\x5c\x5d\x5e"
    "\x5f\x60\x7b\x7c\x7d\x7e\xa1\xa2\xa3\xa4\xa5\xb0\xde\xdf";
// ！”＃＄％＆’（）＊＋，－．／：；＜＝＞？＠［￥］＾＿｀｛｜｝￣。「」、・ー゛゜
const std::string kFullSymbols =
    "\x81\x49\x81\x68\x81\x94\x81\x90\x81\x93\x81\x95\x81\x66\x81\x69\x81\x6a\x81\x96"
    "\x81\x7b\x81\x43\x81\x7c\x81\x44\x81\x5e\x81\x46\x81\x47\x81\x83\x81\x81\x81\x84"
    "\x81\x48\x81\x97\x81\x6d\x81\x8f\x81\x6e\x81\x4f\x81\x51\x81\x4d\x81\x6f\x81\x62"
    "\x81\x70\x81\x50\x81\x42\x81\x75\x81\x76\x81\x41\x81\x45\x81\x5b\x81\x4a\x81\x4b";

TEST(ToFullWidthTest, WidensTheTableCharactersAndKeepsEverythingElse) {
  const TextCase cases[] = {
      {"Ab 1-", "\x82\x60\x82\x82\x81\x40\x82\x50\x81\x7c"},           // Ａｂ　１－
      {"AZaz09", "\x82\x60\x82\x79\x82\x81\x82\x9a\x82\x4f\x82\x58"},  // ＡＺａｚ０９
      {kHalfSymbols, kFullSymbols},
      {"\xb1\xa6\xdd", "\xb1\xa6\xdd"},  // katakana letters ｱｦﾝ
      {std::string("\t\r\x00\x7f\x80\xa0\xfd\xff", 8), std::string("\t\r\x00\x7f\x80\xa0\xfd\xff", 8)},
      {"\x8a\xbf", "\x8a\xbf"},  // 漢
      {"\x95\x5c"
       "A",
       "\x95\x5c\x82\x60"},  // 表 (trail byte "\") then A
      {"\x8d\x71"
       "1",
       "\x8d\x71\x82\x50"},       // 航 (trail byte "q") then 1
      {"A\x82", "\x82\x60\x82"},  // lone lead byte at the end
      {"\xfc", "\xfc"},
      {"", ""},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(Hex(toolkit::ToFullWidth(c.text)), Hex(c.expected)) << Hex(c.text);
}

TEST(ToHalfWidthTest, NarrowsTheTableCharactersAndKeepsEverythingElse) {
  const TextCase cases[] = {
      {"\x82\x60\x81\x40\x82\x58", "A 9"},  // Ａ　９
      {"\x81\x94", "#"},                    // ＃
      {"\x81\x68", "\""},                   // ”
      {"\x81\x8f\x81\x50", "\\~"},          // ￥￣
      {kFullSymbols, kHalfSymbols},
      {"\x82\x60\x82\x79\x82\x81\x82\x9a\x82\x4f\x82\x58", "AZaz09"},
      // ～, ぁ and the codes just outside the letter and digit ranges stay; 　 narrows.
      {"\x81\x60\x82\x9f\x82\x9b\x82\x80\x82\x5f\x81\x40", "\x81\x60\x82\x9f\x82\x9b\x82\x80\x82\x5f "},
      {"\x8a\xbf", "\x8a\xbf"},  // 漢
      // Kanji whose trail byte is a table lead byte (高 8D 82, 早 91 81): the byte after must stay on its
      // own.
      {"\x8d\x82\x60", "\x8d\x82\x60"},
      {"\x91\x81\x40", "\x91\x81\x40"},
      {"\xb1 A", "\xb1 A"},
      {"\x82\x60\x82", "A\x82"},  // lone lead byte at the end
      {"\x82", "\x82"},
      {"", ""},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(Hex(toolkit::ToHalfWidth(c.text)), Hex(c.expected)) << Hex(c.text);
}

TEST(WidthTablesTest, EveryPairRoundTripsAndNoOtherCharacterNarrows) {
  int widened = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string half(1, static_cast<char>(b));
    if (toolkit::IsCp932LeadByte(static_cast<unsigned char>(b))) continue;
    const std::string full = toolkit::ToFullWidth(half);
    EXPECT_EQ(toolkit::ToHalfWidth(full), half) << Hex(half);
    if (full != half) ++widened;
  }
  EXPECT_EQ(widened, 95 + 8);  // all printable ASCII and the 8 katakana marks

  // Going the other way, a double-byte character narrows only to the byte that widens back to it.
  int narrowed = 0;
  for (int lead = 0x81; lead <= 0x9F; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string full{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string half = toolkit::ToHalfWidth(full);
      if (half == full) continue;
      ++narrowed;
      ASSERT_EQ(half.size(), 1u) << Hex(full);
      EXPECT_EQ(toolkit::ToFullWidth(half), full) << Hex(full);
    }
  }
  EXPECT_EQ(narrowed, 95 + 8);
}

TEST(DoubleByteTest, LeadByteRangesAndHasDoubleByte) {
  struct Case {
    int byte;
    bool cp932Lead;
    bool doubleByteLead;
  };
  const Case cases[] = {
      {0x00, false, false}, {0x7F, false, false}, {0x80, false, true},  {0x81, true, true},
      {0x9F, true, true},   {0xA0, false, false}, {0xDF, false, false}, {0xE0, true, true},
      {0xFC, true, true},   {0xFD, false, true},  {0xFF, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toolkit::IsCp932LeadByte(static_cast<unsigned char>(c.byte)), c.cp932Lead) << c.byte;
    EXPECT_EQ(toolkit::IsDoubleByteLead(static_cast<unsigned char>(c.byte)), c.doubleByteLead) << c.byte;
  }

  std::string katakana;
  for (int b = 0xA6; b <= 0xDF; ++b) katakana += static_cast<char>(b);
  EXPECT_FALSE(toolkit::HasDoubleByte("ABC"));
  EXPECT_FALSE(toolkit::HasDoubleByte(katakana));
  EXPECT_TRUE(toolkit::HasDoubleByte("A\x8a\xbf"));  // A漢
  EXPECT_TRUE(toolkit::HasDoubleByte(""));
  EXPECT_TRUE(toolkit::HasDoubleByte("AB\x80"));
  EXPECT_TRUE(toolkit::HasDoubleByte("\xff"));
}

TEST(EncodeYearMonthTest, ReadsTheDateByItsLength) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {"200304", 10304},
      {"\x82\x51\x82\x4f\x82\x4f\x82\x52\x82\x4f\x82\x53", 10304},  // ２００３０４
      {"  200304 ", 10304},
      {"\t200304\r\n", 10304},
      {"2003", 10300},
      {"\x82\x51\x82\x4f\x82\x4f\x82\x52", 10300},  // ２００３
      {"20034", 10340},
      {"2003041", 10304},
      {"20030415", 10304},
      {"190001", 1},
      {"1900", 0},  // the same as no date
      {"123", 0},
      {"200304150", 0},
      {"", 0},
      {" \t ", 0},
      // Not an integer: no date.
      {"H15.04", 0},
      {"2003/04", 0},
      {"2003.4", 0},
      {"2003 4", 0},
      {"\x81\x40"
       "200304"
       "\x81\x40",
       0},  // full-width blanks become inner blanks, not trimmed ones
      {"abcdef", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::EncodeYearMonth(c.text), c.expected) << "text '" << c.text << "'";
}

TEST(DecodeYearMonthTest, WritesTheDateNumberAndRoundTrips) {
  EXPECT_EQ(toolkit::DecodeYearMonth(0), "");
  EXPECT_EQ(toolkit::DecodeYearMonth(-88), "189912");
  EXPECT_EQ(toolkit::DecodeYearMonth(10304), "200304");
  EXPECT_EQ(toolkit::DecodeYearMonth(INT32_MAX), "2147673647");
  EXPECT_EQ(toolkit::DecodeYearMonth(INT32_MIN), "-2147293648");
  for (int32_t code : {1, -88, 10304, 32767, -32768})
    EXPECT_EQ(toolkit::EncodeYearMonth(toolkit::DecodeYearMonth(code)), code);
}

}  // namespace
}  // namespace velmaran

/*
 * Tests the field parsers and rounding helpers. FieldToInt returns a default for any text it does
 * not take whole, while FieldToFloat and FieldToCoordinate throw a RunError naming the text. A
 * seeded random sweep compares FieldToFloat bit for bit with strtod, so its own path for plain
 * decimals must round the same way.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "toolkit/numbers.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

TEST(FieldToIntTest, ReadsDecimalAndHexOrGivesDefault) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // Only leading blanks are allowed, not tabs or trailing ones. Hex is marked by '$', 'x' or '0x'
  // after an optional sign. Any value outside the signed 32-bit range gives the default, so
  // '$80000000' is refused instead of wrapping to INT32_MIN.
  const Case cases[] = {
      {"12", 12},
      {"  12", 12},
      {"12 ", -7},
      {"1.0", -7},
      {"", -7},
      {"-5", -5},
      {"+5", 5},
      {"$1A", 26},
      {"x1a", 26},
      {"X1A", 26},
      {"0x1A", 26},
      {"0X1a", 26},
      {"-$1A", -26},
      {"007", 7},
      {"\t1", -7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", -7},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", -7},
      {"$", -7},
      {"0x", -7},
      {"1,5", -7},
      {"abc", -7},
      {"99999999999999999999", -7},
      {"-", -7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::FieldToInt(c.text, -7), c.expected) << "text '" << c.text << "'";
}

TEST(FieldToFloatTest, AcceptsTheNumberGrammarWithBlanks) {
  struct Case {
    const char* text;
    double expected;
  };
  // Blanks are accepted on both sides, and an exponent that underflows reads as 0.
  const Case cases[] = {
      {"12.5", 12.5}, {"  12.5  ", 12.5}, {"-3", -3},     {"+3", 3}, {"1.", 1},
      {".5", 0.5},    {"1e3", 1000},      {"1E-2", 0.01}, {"-0", 0}, {"1e-999", 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(toolkit::FieldToFloat(c.text), c.expected) << "text '" << c.text << "'";
}

TEST(FieldToFloatTest, PlainDecimalsGiveTheNearestDoubleLikeTheLibrary) {
  // Plain decimals take a short way of their own; it must land on the very
  // double strtod (correctly rounded) finds, up to 15 digits and beyond.
  std::mt19937_64 random(7);
  // The fixed seed makes every run check the same texts. Each has 1 to 17 digits, an optional
  // minus sign, and a point at the front, among the digits or not at all: when the point index
  // equals the digit count, no point is added.
  for (int round = 0; round < 200000; ++round) {
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string text = random() % 2 ? "-" : "";
    const int point = static_cast<int>(random() % (digits + 1));
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    const double expected = std::strtod(text.c_str(), nullptr);
    const double got = toolkit::FieldToFloat(text);
    // memcmp compares the bits, so a negative zero must match as well as the value.
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "text '" << text << "'";
  }
  for (const char* text : {"-0", "-0.000", "0.", ".0", "-.5", "999999999999999", "0.000000000000001",
                           "123456789012345.6", "-2147483.648"}) {
    const double expected = std::strtod(text, nullptr);
    const double got = toolkit::FieldToFloat(text);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "text '" << text << "'";
  }
}

TEST(FieldToFloatTest, StopsTheRunOnAnythingElseNamingTheText) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  std::vector<Case> cases;
  // Special values, hex floats, a comma decimal, exponents without digits or out of range, and
  // stray characters must all be refused.
  for (const char* text : {"", " ", ".", "nan", "inf", "-inf", "0x1p3", "1,5", "1e", "1e+", "e5", "1.2.3",
                           "1e999", "--1", "+-1", "12a"}) {
    cases.push_back({text, text});
  }
  // UTF-8 read as code page 932 ends in a lone lead byte (0x92), which
  // becomes "?" rather than take the closing quote for its trail byte.
  cases.push_back({"１２", "\xEF\xBC\x91\xEF\xBC?"});
  for (const Case& c : cases) {
    try {
      toolkit::FieldToFloat(c.text);
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const toolkit::RunError& error) {
      // "'<text>' は浮動小数点数ではありません" in code page 932
      EXPECT_EQ(
          std::string(error.what()),
          "'" + c.quoted +
              "' \x82\xcd\x95\x82\x93\xae\x8f\xac\x90\x94\x93\x5f\x90\x94\x82\xc5\x82\xcd\x82\xa0\x82\xe8"
              "\x82\xdc\x82\xb9\x82\xf1");
    }
  }
}

TEST(FieldToCoordinateTest, RefusesValuesWhoseThousandthsOverflow) {
  // The accepted range is the one whose thousandths fit a signed 32-bit integer, 2147483.647 down
  // to -2147483.648; one thousandth more, or a huge number, throws.
  EXPECT_DOUBLE_EQ(toolkit::FieldToCoordinate("2147483.647"), 2147483.647);
  EXPECT_DOUBLE_EQ(toolkit::FieldToCoordinate("-2147483.648"), -2147483.648);
  EXPECT_THROW(toolkit::FieldToCoordinate("2147483.648"), toolkit::RunError);
  EXPECT_THROW(toolkit::FieldToCoordinate("1234567890123456789012345678901234567890"), toolkit::RunError);
}

TEST(RoundToIntTest, RoundsHalfAwayFromZero) {
  EXPECT_EQ(toolkit::RoundToInt(2.5), 3);
  EXPECT_EQ(toolkit::RoundToInt(-2.5), -3);
  EXPECT_EQ(toolkit::RoundToInt(2.4999), 2);
  EXPECT_EQ(toolkit::RoundToInt(-0.5), -1);
  EXPECT_EQ(toolkit::RoundToInt(2062.5), 2063);
  EXPECT_EQ(toolkit::RoundToInt(-2062.5), -2063);
  // ToMilli scales to thousandths with the same rounding: 2.0625 gives 2062.5, which rounds to
  // 2063.
  EXPECT_EQ(toolkit::ToMilli(2.0625), 2063);
  EXPECT_EQ(toolkit::ToMilli(-2.0625), -2063);
  EXPECT_EQ(toolkit::MinOf(-1, 2), -1);
  EXPECT_EQ(toolkit::MaxOf(-1, 2), 2);
}

}  // namespace
}  // namespace velmaran

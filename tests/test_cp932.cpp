// The code page 932 conversions on known texts: what every platform must
// convert alike, including where code page 932 has several codes for one
// character and where a text cannot be converted.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "toolkit/cp932.h"

namespace velmaran {
namespace {

struct Pair {
  std::string utf8;
  std::string cp932;
};

TEST(Cp932Test, ConvertsTextsBothWays) {
  const Pair pairs[] = {
      {"", ""},
      {"A1 ~\\\t\x7f", "A1 ~\\\t\x7f"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"東京都千代田区", "\x93\x8c\x8b\x9e\x93\x73\x90\xe7\x91\xe3\x93\x63\x8b\xe6"},
      {"ｱｲｳﾞ｡ﾟ", "\xb1\xb2\xb3\xde\xa1\xdf"},
      {"筆界点（境界標）", "\x95\x4d\x8a\x45\x93\x5f\x81\x69\x8b\xab\x8a\x45\x95\x57\x81\x6a"},
      {"①Ⅱ№㈱", "\x87\x40\x87\x55\x87\x82\x87\x8a"},  // NEC's special characters
      {"髙﨑ⅱ", "\xfb\xfc\xfa\xb1\xfa\x41"},          // IBM's extension
      {"\ue000\ue757", "\xf0\x40\xf9\xfc"},           // the user-defined area
      {"～－∥￢", "\x81\x60\x81\x7c\x81\x61\x81\xca"},
  };
  for (const Pair& pair : pairs) {
    EXPECT_EQ(toolkit::TryUtf8ToCp932(pair.utf8), pair.cp932) << pair.utf8;
    EXPECT_EQ(toolkit::TryCp932ToUtf8(pair.cp932), pair.utf8) << pair.utf8;
  }
}

TEST(Cp932Test, EncodesCharactersWithSeveralCodesOrNoneOfTheirOwnAsGlibcDoes) {
  const Pair pairs[] = {
      {"纊", "\xfa\x5c"},                // also ED 40 (NEC's choice of IBM's characters)
      {"∵", "\x81\xe6"},                 // also 87 9A and FA 5B
      {"¬", "\x81\xca"},                 // decoded from 81 CA as ￢
      {"¥‾", "\x5c\x7e"},                // the yen sign and overline of JIS X 0201
      {"〜—", "\x81\x60\x81\x5c"},       // wave dash and em dash of JIS X 0208
      {"a\U000E0001\U000E007Fb", "ab"},  // tag characters are dropped
  };
  for (const Pair& pair : pairs) EXPECT_EQ(toolkit::TryUtf8ToCp932(pair.utf8), pair.cp932) << pair.utf8;
  EXPECT_EQ(toolkit::TryCp932ToUtf8("\xed\x40\xee\xf9"), "纊￢");
}

TEST(Cp932Test, RefusesTextsItCannotConvert) {
  // clang-format off
  const std::string notUtf8OrNotInCp932[] = {
      "\x80", "\xff", "A\xe3\x81", "\xe3\x81" "A",        // stray and cut-off bytes
      "\xc0\x80", "\xe0\x80\x80", "\xf0\x80\x80\x80",      // overlong forms
      "\xed\xa0\x80", "\xf4\x90\x80\x80",                 // a surrogate, above U+10FFFF
      "¦", "😀", "\ufeff", "\ue758", "한",                 // characters code page 932 lacks
  };
  // clang-format on
  for (const std::string& text : notUtf8OrNotInCp932)
    EXPECT_EQ(toolkit::TryUtf8ToCp932(text), std::nullopt) << text;

  const std::string notCp932[] = {
      "\x80",     "\xa0",     "\xfd",     "\xfe", "\xff",  // bytes that are no character
      "A\x82",    "\x82",                                  // a lead byte at the end
      "\x81\x20", "\x81\x7f", "\x81\xfd",                  // a trail byte out of range
      "\x85\x40", "\xeb\x40", "\x81\xad",                  // codes without a character
  };
  for (const std::string& text : notCp932) EXPECT_EQ(toolkit::TryCp932ToUtf8(text), std::nullopt) << text;
}

TEST(Cp932Test, LossyFormsReplaceWhatTheyCannotConvert) {
  EXPECT_EQ(toolkit::Cp932ToUtf8Lossy("\x8a\xbf\x80"
                                      "A\xfd"),
            "漢\ufffdA\ufffd");
  EXPECT_EQ(toolkit::Cp932ToUtf8Lossy("A\x82"), "A\ufffd");
  EXPECT_EQ(toolkit::Cp932ToUtf8Lossy("\x93\x8c"), "東");
  EXPECT_EQ(toolkit::Utf8ToCp932Lossy("a😀b한"), "a?b?");
  EXPECT_EQ(toolkit::Utf8ToCp932Lossy("漢\xc0"), "\x8a\xbf?");
  EXPECT_EQ(toolkit::Utf8ToCp932Lossy("A\xe3\x81"), "A?");
  EXPECT_EQ(toolkit::Utf8ToCp932Lossy("東"), "\x93\x8c");
}

TEST(Cp932Test, SjisRefusesWhatCodePage932CannotHold) {
  EXPECT_EQ(toolkit::Sjis("地番"), "\x92\x6e\x94\xd4");
  EXPECT_THROW(toolkit::Sjis("😀"), std::logic_error);
}

}  // namespace
}  // namespace velmaran

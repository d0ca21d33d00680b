// The code page 932 conversions against glibc's iconv, which the tables were
// made from: every byte and pair of bytes decoded, every character and every
// malformed UTF-8 sequence of up to four bytes encoded. Success and failure
// must agree alike. Needs iconv, so it runs where glibc is.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/hex.h"
#include "toolkit/cp932.h"

namespace velmaran {
namespace {

using testing::Hex;

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (valid()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole text converted, or nullopt when iconv refuses any of it.
  std::optional<std::string> operator()(std::string_view text) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Shown(const std::optional<std::string>& text) { return text ? Hex(*text) : "(refused)"; }

// Compares one direction over many texts; reports the first few that differ.
template <typename Ours>
void ExpectSameAsIconv(Iconv& theirs, Ours ours, const std::vector<std::string>& texts) {
  ASSERT_TRUE(theirs.valid());
  int differences = 0;
  for (const std::string& text : texts) {
    std::optional<std::string> expected = theirs(text);
    std::optional<std::string> actual = ours(text);
    if (actual == expected) continue;
    if (++differences <= 10) {
      ADD_FAILURE() << "text " << Hex(text) << ": iconv " << Shown(expected) << ", ours " << Shown(actual);
    }
  }
  EXPECT_EQ(differences, 0);
}

// Every text of one byte and of two bytes.
std::vector<std::string> ShortTexts() {
  std::vector<std::string> texts;
  for (int first = 0; first < 256; ++first) {
    texts.emplace_back(1, static_cast<char>(first));
    for (int second = 0; second < 256; ++second) {
      texts.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
  }
  return texts;
}

// The value in the UTF-8 form of the given length, whether that form is
// the right one for it (overlong forms, surrogates and values above U+10FFFF
// included): every sequence of lead and continuation bytes of that length.
std::string Utf8Form(char32_t value, int length) {
  static const unsigned char kLeadMark[] = {0, 0, 0xC0, 0xE0, 0xF0};
  std::string out(length, '\0');
  for (int i = length - 1; i > 0; --i) {
    out[i] = static_cast<char>(0x80 | (value & 0x3F));
    value >>= 6;
  }
  out[0] = static_cast<char>(kLeadMark[length] | value);
  return out;
}

TEST(Cp932TableTest, DecodesEveryByteAndPairOfBytesAsIconvDoes) {
  Iconv iconvToUtf8("UTF-8", "CP932");
  ExpectSameAsIconv(iconvToUtf8, toolkit::TryCp932ToUtf8, ShortTexts());
}

TEST(Cp932TableTest, EncodesEveryUtf8ShapedSequenceAsIconvDoes) {
  std::vector<std::string> texts;
  for (char32_t value = 0; value < 0x800; ++value) texts.push_back(Utf8Form(value, 2));
  for (char32_t value = 0; value < 0x10000; ++value) texts.push_back(Utf8Form(value, 3));
  for (char32_t value = 0; value < 0x200000; ++value) texts.push_back(Utf8Form(value, 4));
  Iconv iconvToCp932("CP932", "UTF-8");
  ExpectSameAsIconv(iconvToCp932, toolkit::TryUtf8ToCp932, texts);
}

TEST(Cp932TableTest, EncodesEveryTextOfOneOrTwoBytesAsIconvDoes) {
  std::vector<std::string> texts = ShortTexts();
  // Longer malformed forms, and malformed bytes among good ones.
  for (std::string_view text : {"\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80",
                                "\xE3\x81"
                                "A",
                                "A\xE3\x81", "\xF0\x9F\x98",
                                "a\xF3\xA0\x80\x81"
                                "b",
                                "\xE3\x81\x82\x80"}) {
    texts.emplace_back(text);
  }
  Iconv iconvToCp932("CP932", "UTF-8");
  ExpectSameAsIconv(iconvToCp932, toolkit::TryUtf8ToCp932, texts);
}

TEST(Cp932TableTest, ConvertsAWholeTextOfEveryCodeAsIconvDoes) {
  Iconv iconvToUtf8("UTF-8", "CP932");
  std::string every;
  for (const std::string& text : ShortTexts()) {
    if (text.size() == 2 && iconvToUtf8(text) && !iconvToUtf8(text.substr(0, 1))) every += text;
  }
  for (int byte = 0; byte < 256; ++byte) {
    std::string text(1, static_cast<char>(byte));
    if (iconvToUtf8(text)) every += text;
  }
  std::optional<std::string> utf8 = iconvToUtf8(every);
  ASSERT_TRUE(utf8);
  EXPECT_EQ(toolkit::TryCp932ToUtf8(every), utf8);
  Iconv iconvToCp932("CP932", "UTF-8");
  EXPECT_EQ(toolkit::TryUtf8ToCp932(*utf8), iconvToCp932(*utf8));
}

}  // namespace
}  // namespace velmaran

// Text meant for the user: made only on purpose from code page 932, never
// from an unmarked string; appended pieces never merge into a character of
// their own; converted for display only at the edge.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "toolkit/file_name_text.h"
#include "toolkit/run_error.h"
#include "toolkit/user_text.h"

namespace velmaran {
namespace {

using toolkit::UserText;

// UTF-8 and a name in the system's encoding are std::string too: neither
// may pass for the user's text, nor the user's text for them.
static_assert(!std::is_constructible_v<UserText, std::string>);
static_assert(!std::is_constructible_v<UserText, const char*>);
static_assert(!std::is_convertible_v<UserText, std::string>);
static_assert(!std::is_convertible_v<UserText, std::string_view>);
static_assert(!std::is_constructible_v<toolkit::RunError, std::string>);

TEST(UserTextTest, QuotedBytesNeverSwallowWhatIsAppended) {
  // A field cut after the lead byte of a double-byte character: left as it
  // is, the lead byte would take the first byte of the next text as its
  // trail and show one wrong character in place of two.
  struct Case {
    std::string quoted;  // code page 932 bytes of an input
    std::string shown;   // the message, UTF-8
  };
  const Case cases[] = {
      {"12\x82", "'12?' は数字ではありません"},        // a lone lead byte at the end
      {"\x82\xA0\x82", "'あ?' は数字ではありません"},  // after a whole character
      {"\x82\xA0", "'あ' は数字ではありません"},       // whole: unchanged
      {"\x82"
       "A",
       "'\xEF\xBF\xBD' は数字ではありません"},  // a bad pair stays within the quote
      {"", "'' は数字ではありません"},
  };
  for (const Case& c : cases) {
    const UserText message = UserText::FromUtf8("'") + UserText::FromCp932(c.quoted) +
                             UserText::FromUtf8("' は数字ではありません");
    EXPECT_EQ(message.DisplayUtf8(), c.shown);
  }
  // Appending piece by piece is the same as joining.
  UserText appended = UserText::FromName("D.pnt\x82");
  appended += UserText::FromUtf8(": 読めません");
  EXPECT_EQ(appended.DisplayUtf8(), "D.pnt?: 読めません");
}

TEST(UserTextTest, ConvertedOnlyAtTheEdge) {
  // A folder name outside code page 932 travels as its mark and is shown as
  // its character; the bytes writers take keep the mark.
  const UserText name = UserText::FromName(toolkit::NameText("\xF0\xA0\xAE\xB7/D.hed"));  // 𠮷
  const UserText message = name + UserText::FromUtf8(": 地区別情報ファイルが見つかりません");
  EXPECT_EQ(message.DisplayUtf8(), "\xF0\xA0\xAE\xB7/D.hed: 地区別情報ファイルが見つかりません");
  EXPECT_EQ(message.Bytes().substr(0, 7),
            "\xFD"
            "20BB7"
            "\xFD");
  // What the data carries cannot move the cursor on the way out.
  EXPECT_EQ(UserText::FromCp932("a\x1b[2J").DisplayUtf8(), "a\\x1B[2J");
}

TEST(UserTextTest, TheProgramsOwnTextMustBeCodePage932) {
  EXPECT_EQ(UserText::FromUtf8("終了").Bytes(), "\x8F\x49\x97\xB9");
  EXPECT_THROW(UserText::FromUtf8("\xF0\x9F\x98\x80"), std::logic_error);  // an emoji: a fault of the source
  // Words from outside (a library's message) lose what does not fit.
  EXPECT_EQ(UserText::FromUtf8Lossy("bad \xF0\x9F\x98\x80 value").DisplayUtf8(), "bad ? value");
}

TEST(UserTextTest, RunErrorGivesBackItsMessage) {
  const UserText message = UserText::FromName("D.pol") + UserText::FromUtf8(":") + UserText::FromNumber(12) +
                           UserText::FromUtf8(": '") + UserText::FromCp932("\x82\xA0") +
                           UserText::FromUtf8("' は浮動小数点数ではありません");
  const toolkit::RunError error(message);
  EXPECT_EQ(error.Message(), message);
  EXPECT_EQ(error.Message().DisplayUtf8(), "D.pol:12: 'あ' は浮動小数点数ではありません");
}

}  // namespace
}  // namespace velmaran

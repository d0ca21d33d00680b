// Text of the data on a terminal or in a window: control characters written
// out, so that no byte sequence of an input file moves the cursor, clears the
// screen or makes a line say something else.
#include <gtest/gtest.h>

#include "toolkit/cp932.h"
#include "toolkit/display_text.h"

namespace velmaran {
namespace {

TEST(DisplayTextTest, ControlCharactersAreWrittenOut) {
  struct Case {
    std::string cp932;
    std::string shown;  // UTF-8
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {toolkit::Sjis("北区 見本"), "北区 見本"},
      {"\x1b[2J\x1b[Hall good", "\\x1B[2J\\x1B[Hall good"},  // clear the screen, home the cursor
      {"a\rb\nc\td", "a\\x0Db\\x0Ac\\x09d"},                 // a line that overwrites another
      {std::string("nul\0", 4), "nul\\x00"},
      {"bell\x07 del\x7f", "bell\\x07 del\\x7F"},
      {"\x82", "\xEF\xBF\xBD"},              // no code page 932: U+FFFD
      {"\\", "\\"},                          // a backslash stays one
      {toolkit::Sjis("表") + "\\", "表\\"},  // a 0x5C trail byte stays part of its character
      {toolkit::Sjis("変換中 <b>OK</b> &amp;"),
       "変換中 <b>OK</b> &amp;"},  // markup is text: shown as plain text
  };
  for (const Case& c : cases) EXPECT_EQ(toolkit::DisplayUtf8(c.cp932), c.shown) << c.shown;
}

TEST(DisplayTextTest, C1ControlsOfUtf8TextAreWrittenOut) {
  // U+009B is CSI, which some terminals take as ESC "[".
  EXPECT_EQ(toolkit::EscapeControls("a\xC2\x9B"
                                    "2Jb"),
            "a\\u009B2Jb");
  EXPECT_EQ(toolkit::EscapeControls("\xC2\x85"), "\\u0085");
  EXPECT_EQ(toolkit::EscapeControls("\xC2\xA0\xC3\xA9"), "\xC2\xA0\xC3\xA9");  // printable: kept
}

}  // namespace
}  // namespace velmaran

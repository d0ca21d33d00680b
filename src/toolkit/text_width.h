#pragma once
// Half-width and full-width forms of the blank, Latin letters, digits and
// symbols in code page 932 text, and the double-byte tests the converters use.
#include <string>
#include <string_view>

namespace velmaran::toolkit {

// The code page 932 lead byte of a double-byte character: 0x81 to 0x9F and
// 0xE0 to 0xFC. The width conversions walk the text with this test.
constexpr bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The wider test HasDoubleByte applies: 0x80 to 0x9F and 0xE0 to 0xFF.
constexpr bool IsDoubleByteLead(unsigned char byte) { return (byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0; }

// The blank, letters, digits, ASCII symbols and the half-width katakana
// punctuation marks become their full-width forms ("A b1-" gives "Ａ　ｂ１－").
// Double-byte characters, half-width katakana letters, control characters and
// a lone lead byte at the end are copied unchanged.
std::string ToFullWidth(std::string_view text);

// The inverse of ToFullWidth for every character it produces; "　" becomes a
// blank. Other double-byte characters and a lone lead byte at the end are
// copied unchanged.
std::string ToHalfWidth(std::string_view text);

// True when any byte of the text, trail bytes included, passes
// IsDoubleByteLead; also true for the empty text.
bool HasDoubleByte(std::string_view text);

}  // namespace velmaran::toolkit

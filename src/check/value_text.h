#pragma once
// Numbers and quoted field texts as the messages of findings show them.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmaran::check {

// Exact products of coordinates and sums of areas; __extension__ keeps the
// pedantic warning about the compiler's own type away.
__extension__ typedef __int128 Wide;

std::string IntText(int64_t value);

// Thousandths as a decimal with three places: 123456 gives "123.456".
std::string MilliText(int64_t milli);

// Millionths (of a square metre) as a decimal with the given places, cut
// toward zero: 1234567 with 2 places gives "1.23".
std::string MicroText(Wide micro, int places);

// Millionths with as many places as they need, at least `minPlaces`:
// 1230000 gives "1.23", 1234500 gives "1.2345".
std::string MicroTextShort(Wide micro, int minPlaces);

// An area in square metres: two places, four below 1 ㎡ (an overlap of
// 0.0123 ㎡ would otherwise read 0.01).
std::string SquareMetresText(double squareMetres);

// A field's text for a message: cut after 60 bytes (at a character's
// start) with "…" added, so that a broken line does not fill the report.
std::string Excerpt(std::string_view cp932Field);

// Appends a value of the data to a message in whole code page 932
// characters: a lead byte without its second byte (at the end of a field, or
// before a byte that cannot follow it) becomes "?", so that it cannot take
// the first byte of the message's text after it for its own.
void AppendWholeCharacters(std::string& message, std::string_view cp932Value);

// The parcel key as the conversion's messages write it: "1,2,3-1".
std::string KeyText(std::string_view oaza, std::string_view koaza, std::string_view lot);

}  // namespace velmaran::check

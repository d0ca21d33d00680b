/*
 * Turns numbers and code page 932 field values into text for finding messages. Integers and
 * millimetre values go through the toolkit formatters. Millionth values are written from their own
 * digit string with a chosen number of places, and MicroTextShort picks those places before
 * calling MicroText. Excerpt and AppendWholeCharacters keep two-byte characters whole when they
 * cut or copy a field.
 */
#include "check/value_text.h"

#include <cstdio>

#include "toolkit/number_format.h"
#include "toolkit/text_width.h"

namespace velmaran::check {

std::string IntText(int64_t value) {
  std::string text;
  toolkit::AppendInt(text, value);
  return text;
}

std::string MilliText(int64_t milli) {
  std::string text;
  toolkit::AppendMilli(text, milli, 0);
  return text;
}

// Pads the digits to at least seven, so there is always one whole digit and six fraction digits.
// It then writes the first `places` of the fraction, truncating the rest. For example, 12 500 000
// with two places gives "12.50", and -500 000 with one place gives "-0.5".
std::string MicroText(Wide micro, int places) {
  const bool negative = micro < 0;
  Wide magnitude = negative ? -micro : micro;  // areas never come near the smallest value
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text.append(digits, 0, digits.size() - 6);
  if (places > 0) text.append(".").append(digits, digits.size() - 6, static_cast<size_t>(places));
  return text;
}

// Drops trailing zero places down to minPlaces. For 12 500 000 with minPlaces 0, the value divides
// by 10 up to 100 000 but not by 1 000 000, so one place is kept and the text is "12.5".
std::string MicroTextShort(Wide micro, int minPlaces) {
  int places = 6;
  Wide step = 10;
  while (places > minPlaces && micro % step == 0) {
    --places;
    step *= 10;
  }
  return MicroText(micro, places);
}

std::string SquareMetresText(double squareMetres) {
  char text[64];
  // Values below 1 m² get four places, and others get two.
  std::snprintf(text, sizeof text, squareMetres < 1 ? "%.4f" : "%.2f", squareMetres);
  return text;
}

std::string Excerpt(std::string_view cp932Field) {
  constexpr size_t kShown = 60;
  if (cp932Field.size() <= kShown) return std::string(cp932Field);
  // Steps one whole character at a time. If a two-byte character would cross the 60-byte limit,
  // the cut stops just before it, at 59.
  size_t cut = 0;
  while (cut < cp932Field.size()) {
    const size_t width = toolkit::IsCp932LeadByte(static_cast<unsigned char>(cp932Field[cut])) ? 2 : 1;
    if (cut + width > kShown) break;
    cut += width;
  }
  // "…" in code page 932.
  return std::string(cp932Field.substr(0, cut)) + "\x81\x63";
}

void AppendWholeCharacters(std::string& message, std::string_view cp932Value) {
  // A lead byte without a valid trail byte becomes '?', and the byte after it is then taken on its
  // own.
  const auto isTrail = [](unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; };
  for (size_t i = 0; i < cp932Value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp932Value[i]);
    if (!toolkit::IsCp932LeadByte(byte)) {
      message.push_back(cp932Value[i]);
    } else if (i + 1 < cp932Value.size() && isTrail(static_cast<unsigned char>(cp932Value[i + 1]))) {
      message.append(cp932Value.substr(i, 2));
      ++i;
    } else {
      message.push_back('?');
    }
  }
}

// Joins the three key fields with commas in the order oaza, koaza, lot. Empty fields still get
// their comma.
std::string KeyText(std::string_view oaza, std::string_view koaza, std::string_view lot) {
  std::string text(oaza);
  text.append(",").append(koaza).append(",").append(lot);
  return text;
}

}  // namespace velmaran::check

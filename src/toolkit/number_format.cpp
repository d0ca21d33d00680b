/*
 * Turns integers and thousandths into decimal text appended to an output line. Integers go through
 * std::to_chars, and thousandths through MilliText, which builds the digits from the right in a
 * local buffer. AppendPadded then adds blanks on the left of either one. AppendCoordinate first
 * rounds a double to thousandths with ToMilli.
 */
#include "toolkit/number_format.h"

#include <charconv>

#include "toolkit/numbers.h"

namespace velmaran::toolkit {
namespace {

void AppendPadded(std::string& out, const char* text, size_t length, int width) {
  // A text already as wide as the field, or wider, gets no blanks and is never cut: 12 in width 5
  // gives three blanks, then "12".
  if (static_cast<int>(length) < width) out.append(static_cast<size_t>(width) - length, ' ');
  out.append(text, length);
}

}  // namespace

void AppendInt(std::string& out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendIntRight(std::string& out, int64_t value, int width) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendPadded(out, buffer, static_cast<size_t>(result.ptr - buffer), width);
}

char* MilliText(int64_t milli, char* end) {
  // Built from the right: three decimals, the point, the whole part, the sign.
  char* p = end;
  // The magnitude is taken as unsigned, so the most negative int64_t negates without overflow.
  uint64_t magnitude = milli < 0 ? 0 - static_cast<uint64_t>(milli) : static_cast<uint64_t>(milli);
  for (int i = 0; i < 3; ++i) {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  *--p = '.';
  // A do-while writes at least one whole digit, so 5 thousandths give "0.005" and not ".005".
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (milli < 0) *--p = '-';
  return p;
}

void AppendMilli(std::string& out, int64_t milli, int width) {
  char buffer[32];
  char* end = buffer + sizeof buffer;
  const char* text = MilliText(milli, end);
  AppendPadded(out, text, static_cast<size_t>(end - text), width);
}

void AppendCoordinate(std::string& out, double value, int width) { AppendMilli(out, ToMilli(value), width); }

}  // namespace velmaran::toolkit

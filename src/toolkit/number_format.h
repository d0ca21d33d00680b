#pragma once
// Writing numbers into output lines: plain decimals, and fixed-point values
// with three decimals right-aligned in a field, independent of any locale.
#include <cstdint>
#include <string>

namespace velmaran::toolkit {

// Plain decimal, no leading blanks or zeros, a minus sign when negative.
void AppendInt(std::string& out, int64_t value);

// Right-aligned plain decimal in a field of the given width (wider when needed).
void AppendIntRight(std::string& out, int64_t value, int width);

// A value given in thousandths, written as a fixed-point number with exactly
// three decimals, right-aligned in a field of the given width (wider when
// needed): 123456789 gives "123456.789", -5000 gives "-5.000".
void AppendMilli(std::string& out, int64_t milli, int width);

// The text AppendMilli pads ("-5.000"), at most 22 bytes, written so that it
// ends just before `end`; gives its first byte.
char* MilliText(int64_t milli, char* end);

// A coordinate: its thousandths rounded half away from zero, written as
// AppendMilli does, so a point and the vertex built from its registry entry
// show the same digits.
void AppendCoordinate(std::string& out, double value, int width);

}  // namespace velmaran::toolkit

#pragma once
// Turning field text into numbers, and the integer helpers the layers share.
#include <cstdint>
#include <string_view>

namespace velmaran::toolkit {

// The integer value of a field: leading blanks, an optional sign, then decimal
// digits or a hexadecimal number introduced by "$", "x", "X", "0x" or "0X".
// Anything else (trailing blanks, fractions, the empty text, a value outside
// signed 32 bits) gives the default.
int32_t FieldToInt(std::string_view text, int32_t defaultValue);

// The floating-point value of a field: blanks around an optional sign, digits
// with an optional "." and fraction, and an optional exponent. Any other text,
// or a value too large for a double, stops the run with a RunError.
double FieldToFloat(std::string_view text);

// A coordinate field: FieldToFloat, and in addition its value in thousandths
// must fit a signed 32-bit integer (the registries and the extent store it so).
double FieldToCoordinate(std::string_view text);

// FieldToFloat times 1000, rounded half away from zero; a value whose
// thousandths do not fit a signed 64-bit integer stops the run likewise.
int64_t FieldToMilli(std::string_view text);

// Half away from zero, truncated toward zero after adding or subtracting 0.5.
int32_t RoundToInt(double value);
int64_t RoundToInt64(double value);

// value * 1000 rounded half away from zero: the thousandths the registries
// hold and the digits every coordinate is written with.
int64_t ToMilli(double value);

constexpr int32_t MinOf(int32_t a, int32_t b) { return a < b ? a : b; }
constexpr int32_t MaxOf(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace velmaran::toolkit

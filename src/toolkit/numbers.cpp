#include "toolkit/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "toolkit/run_error.h"

namespace velmaran::toolkit {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void ThrowNotAFloat(std::string_view text) {
  throw NumberError(UserText::FromUtf8("'") + UserText::FromCp932(text) +
                    UserText::FromUtf8("' は浮動小数点数ではありません"));
}

// Checks the number grammar and returns the text without its blanks and
// without a leading "+", ready for std::from_chars; empty when it is no number.
std::string_view FloatCore(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return {};
  }
  if (i != text.size()) return {};
  if (text.front() == '+') text.remove_prefix(1);  // std::from_chars takes no "+"
  return text;
}

// For a number too large or too small for a double: true when it is too
// large. Its decimal magnitude is the position of its first significant digit
// relative to the point, plus the exponent.
bool IsTooLarge(std::string_view core) {
  size_t i = core.front() == '-' ? 1 : 0;
  long magnitude = 0;
  bool significant = false;
  for (; i < core.size() && IsDigit(core[i]); ++i) {
    if (core[i] != '0') significant = true;
    if (significant) ++magnitude;
  }
  if (i < core.size() && core[i] == '.') {
    for (++i; i < core.size() && IsDigit(core[i]) && !significant; ++i) {
      if (core[i] != '0') significant = true;
      else --magnitude;
    }
    while (i < core.size() && IsDigit(core[i])) ++i;
  }
  if (i < core.size()) {  // the exponent
    ++i;
    const bool negative = i < core.size() && core[i] == '-';
    if (i < core.size() && (core[i] == '+' || core[i] == '-')) ++i;
    long exponent = 0;
    for (; i < core.size(); ++i) exponent = std::min(exponent * 10 + (core[i] - '0'), 100000L);
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude > 0;
}

// The common field "-12345.678": a minus sign or none, then at most 15 digits
// with a point among them or after them, nothing else. Its digits make an
// integer below 2^53 and its decimals a power of ten up to 10^15, both exact
// doubles, so their quotient (rounded once, as every division is) is the
// double nearest to the text: the value std::from_chars gives. False for any
// other text, which takes the general way.
bool PlainDecimal(std::string_view text, double& value) {
  constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint64_t digits = 0;
  int count = 0;
  int decimals = -1;  // digits after the point; -1 before it
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals < 0 ? 0 : decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

int32_t FieldToInt(std::string_view text, int32_t defaultValue) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return defaultValue;
  // Accumulated as a magnitude; the limit of a negative value is one larger.
  const uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    int digit = base == 10 ? (IsDigit(text[i]) ? text[i] - '0' : -1) : HexValue(text[i]);
    if (digit < 0) return defaultValue;
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (magnitude > limit) return defaultValue;
  }
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
}

double FieldToFloat(std::string_view text) {
  if (double value; PlainDecimal(text, value)) return value;
  std::string_view core = FloatCore(text);
  if (core.empty()) ThrowNotAFloat(text);
  double value = 0;
  auto [end, error] =
      std::from_chars(core.data(), core.data() + core.size(), value, std::chars_format::general);
  if (error != std::errc() || end != core.data() + core.size() || !std::isfinite(value)) {
    // Underflow to zero is a number; overflow past the double range is not.
    if (error == std::errc::result_out_of_range && !IsTooLarge(core)) return 0.0;
    ThrowNotAFloat(text);
  }
  return value;
}

double FieldToCoordinate(std::string_view text) {
  double value = FieldToFloat(text);
  double milli = value * 1000.0;
  // Thousandths rounded half away from zero must fit signed 32 bits.
  if (!(milli > -2147483648.5 && milli < 2147483647.5)) ThrowNotAFloat(text);
  return value;
}

int64_t FieldToMilli(std::string_view text) {
  const double milli = FieldToFloat(text) * 1000.0;
  // The range RoundToInt64 gives without saturating.
  if (!(milli > -9.2e18 && milli < 9.2e18)) ThrowNotAFloat(text);
  return RoundToInt64(milli);
}

int64_t RoundToInt64(double value) {
  double shifted = std::trunc(value < 0 ? value - 0.5 : value + 0.5);
  // Saturate instead of overflowing; callers check the ranges they need.
  if (!(shifted > -9.2e18)) return std::numeric_limits<int64_t>::min();
  if (!(shifted < 9.2e18)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(shifted);
}

int32_t RoundToInt(double value) { return static_cast<int32_t>(RoundToInt64(value)); }

int64_t ToMilli(double value) { return RoundToInt64(value * 1000.0); }

}  // namespace velmaran::toolkit

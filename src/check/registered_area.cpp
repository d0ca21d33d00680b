/*
 * Reads a 地積 field as an exact decimal in millionths of a square metre, sums the shoelace area of
 * a ring of integer points, and cuts an area the way registration writes it. Every step uses Wide
 * integer arithmetic, so a value right on a rounding step keeps its exact digits. The value from
 * TwiceSignedArea is what AreaAsRegistered takes: it halves that value and truncates it in one
 * integer division.
 */
#include "check/registered_area.h"

namespace velmaran::check {
namespace {

constexpr int kMaxDigits = 30;  // far beyond any area, and well inside 128 bits with six more places

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Multiplies out the power by repeated multiplication. Callers keep the exponent at most
// kMaxDigits, so the result stays within the range that the constant's comment gives.
Wide PowerOfTen(int exponent) {
  Wide value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

}  // namespace

std::optional<RegisteredArea> ReadRegisteredArea(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  size_t i = 0;
  bool negative = false;
  // Only one sign is taken, so "--1" fails later at the check that every character was used.
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  // The digits without the point, and how many of them stand after it.
  std::string_view whole;
  std::string_view fraction;
  const size_t wholeStart = i;
  while (i < field.size() && IsDigit(field[i])) ++i;
  whole = field.substr(wholeStart, i - wholeStart);
  if (i < field.size() && field[i] == '.') {
    const size_t fractionStart = ++i;
    while (i < field.size() && IsDigit(field[i])) ++i;
    fraction = field.substr(fractionStart, i - fractionStart);
  }
  // A bare sign or point is no number, but "5." and ".5" both pass.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  long exponent = 0;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negativeExponent = field[i++] == '-';
    const size_t exponentStart = i;
    for (; i < field.size() && IsDigit(field[i]); ++i) {
      // Digits past 100000 stop growing the exponent, so a long run of digits cannot overflow
      // long; such an exponent is still rejected, or cut to zero, by the kMaxDigits tests below.
      if (exponent < 100000) exponent = exponent * 10 + (field[i] - '0');
    }
    // "1e" and "1e-" have no exponent digits and are rejected.
    if (i == exponentStart) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  // Anything left over, such as an inner blank or a unit, makes the field no number.
  if (i != field.size()) return std::nullopt;

  // Leading zeros of the whole part and trailing zeros of the fraction change nothing.
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  // The digits are counted after the zeros are stripped, so "000012.500" counts three.
  if (whole.size() + fraction.size() > static_cast<size_t>(kMaxDigits)) return std::nullopt;
  Wide digits = 0;
  for (char c : whole) digits = digits * 10 + (c - '0');
  for (char c : fraction) digits = digits * 10 + (c - '0');
  RegisteredArea area;
  // Any zero, even one with a huge exponent such as "-0e99999", returns 0 and exact before the
  // scale tests.
  if (digits == 0) return area;
  // The value is digits × 10^scale millionths.
  const long scale = exponent - static_cast<long>(fraction.size()) + 6;
  const long significant = static_cast<long>(whole.size() + fraction.size());
  if (scale > 0) {
    // An area too large to hold is no area. It is rejected rather than left to overflow.
    if (significant + scale > kMaxDigits) return std::nullopt;
    digits *= PowerOfTen(static_cast<int>(scale));
  } else if (scale < 0) {
    // More than kMaxDigits places below the millionth means the quotient would be 0 anyway.
    // Because the digits are not zero, the value is marked inexact.
    if (-scale > kMaxDigits) {
      area.exact = false;
      digits = 0;
    } else {
      const Wide divisor = PowerOfTen(static_cast<int>(-scale));
      // Division truncates. The sign is applied only afterwards, so negative values are cut toward
      // zero as well.
      area.exact = digits % divisor == 0;
      digits /= divisor;
    }
  }
  area.micro = negative ? -digits : digits;
  return area;
}

// An empty ring gives 0. One factor of each product is cast to Wide first, so the product and the
// running sum are both formed in Wide.
Wide TwiceSignedArea(std::span<const MapPoint> ring) {
  Wide sum = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const MapPoint& a = ring[i];
    const MapPoint& b = ring[i + 1 == ring.size() ? 0 : i + 1];
    sum += static_cast<Wide>(a.x) * b.y - static_cast<Wide>(b.x) * a.y;
  }
  return sum;
}

// The sign is dropped, so either orientation of the ring gives the same area.
RegistrationArea AreaAsRegistered(Wide twiceAreaMicro, int32_t landCategory) {
  constexpr int32_t kBuildingLand = 3;           // 宅地
  constexpr int32_t kMineralSpring = 5;          // 鉱泉地
  constexpr Wide kTenSquareMetres = 10'000'000;  // in millionths
  const Wide twice = twiceAreaMicro < 0 ? -twiceAreaMicro : twiceAreaMicro;
  RegistrationArea area;
  area.hundredths =
      landCategory == kBuildingLand || landCategory == kMineralSpring || twice <= 2 * kTenSquareMetres;
  const Wide step = area.hundredths ? 10'000 : 1'000'000;
  // Halves and truncates in one step. Example: a twice-area of 25 000 001 in category 1 gives 25
  // 000 001 / 2 000 000 = 12, so 12 000 000. In category 3 it gives 25 000 001 / 20 000 = 1250, so
  // 12 500 000, which is 12.50 m².
  area.micro = twice / (2 * step) * step;
  return area;
}

}  // namespace velmaran::check

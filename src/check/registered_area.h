#pragma once
// The registered area (地積) of a parcel against the area of its figure, both
// exact: the 地積 field is read as the decimal it is, and the figure's area
// comes from the integer thousandths of its points, so that an area that lies
// right on a rounding step is never misjudged by a floating-point error.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "check/finding.h"
#include "check/value_text.h"

namespace velmaran::check {

// A 地積 in millionths of a square metre (square millimetres).
struct RegisteredArea {
  Wide micro = 0;
  bool exact = true;  // false when the text has digits below a millionth that are not zero
};

// Reads a 地積 field as the conversion accepts numbers: blanks around, an
// optional sign, digits with an optional point and fraction, an optional
// exponent. nullopt when it is no number, or too long to be an area.
std::optional<RegisteredArea> ReadRegisteredArea(std::string_view field);

// Twice the signed area of a ring, in square millimetres: the shoelace sum
// over its points (the last one joined to the first), positive counter-clockwise.
Wide TwiceSignedArea(std::span<const MapPoint> ring);

// How land registration writes an area: for 宅地 (地目 3), 鉱泉地 (5) and any
// parcel of at most 10 ㎡, cut to hundredths of a square metre; for every
// other parcel, cut to whole square metres.
struct RegistrationArea {
  Wide micro = 0;  // the area cut as the rule says, in millionths of a square metre
  bool hundredths = false;
};
RegistrationArea AreaAsRegistered(Wide twiceAreaMicro, int32_t landCategory);

}  // namespace velmaran::check

/*
 * Reads a point's place from its coordinate fields, and writes lengths and areas as fixed-decimal
 * text for the change list.
 */
#include "compare/record_fields.h"

#include <cmath>
#include <cstdio>

#include "toolkit/number_format.h"
#include "toolkit/numbers.h"
#include "toolkit/run_error.h"

namespace velmaran::compare {

std::optional<check::MapPoint> PlaceOfFields(std::string_view x, std::string_view y) {
  try {
    // The map x comes from the Y field and the map y from the X field; if either conversion throws
    // NumberError, the place is nullopt.
    return check::MapPoint{static_cast<int32_t>(toolkit::ToMilli(toolkit::FieldToCoordinate(y))),
                           static_cast<int32_t>(toolkit::ToMilli(toolkit::FieldToCoordinate(x)))};
  } catch (const toolkit::NumberError&) {
    return std::nullopt;
  }
}

std::string MetresText(int64_t milli) {
  std::string text;
  toolkit::AppendMilli(text, milli, 0);
  return text;
}

std::string SquareMetresText(double squareMetres) {
  char text[64];
  // Adding 0.0 turns a negative zero into a positive one, so -0.001 is written "0.00" and not
  // "-0.00".
  std::snprintf(text, sizeof text, "%.2f", std::round(squareMetres * 100) / 100 + 0.0);
  return text;
}

}  // namespace velmaran::compare

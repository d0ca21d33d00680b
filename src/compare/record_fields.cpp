#include "compare/record_fields.h"

#include <cmath>
#include <cstdio>

#include "toolkit/fields.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"
#include "toolkit/run_error.h"

namespace velmaran::compare {

std::vector<std::string_view> SplitFields(std::string_view record, size_t count) {
  std::vector<std::string_view> fields;
  while (!record.empty()) fields.push_back(SplitField(record));
  if (fields.size() < count) fields.resize(count);
  return fields;
}

ParcelKeyView KeyOfRecord(std::string_view record, int lotField) {
  ParcelKeyView key;
  key.oaza = FieldToInt(SplitField(record), 0);
  key.koaza = FieldToInt(SplitField(record), 0);
  for (int field = 3; field < lotField; ++field) SplitField(record);
  key.lot = SplitField(record);
  return key;
}

check::ParcelKey KeyTextsOfRecord(std::string_view record, int lotField) {
  check::ParcelKey key;
  key.oaza = SplitField(record);
  key.koaza = SplitField(record);
  for (int field = 3; field < lotField; ++field) SplitField(record);
  key.lot = SplitField(record);
  return key;
}

std::string_view FirstField(std::string_view record) { return SplitField(record); }

std::optional<check::MapPoint> PlaceOfRecord(std::string_view record, int xField) {
  for (int field = 1; field < xField; ++field) SplitField(record);
  const std::string_view x = SplitField(record);
  const std::string_view y = SplitField(record);
  try {
    // Map x is the easting (Y座標), map y the northing (X座標), as the registries keep them.
    return check::MapPoint{static_cast<int32_t>(ToMilli(FieldToCoordinate(y))),
                           static_cast<int32_t>(ToMilli(FieldToCoordinate(x)))};
  } catch (const NumberError&) {
    return std::nullopt;
  }
}

std::string MetresText(int64_t milli) {
  std::string text;
  AppendMilli(text, milli, 0);
  return text;
}

std::string SquareMetresText(double squareMetres) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", std::round(squareMetres * 100) / 100 + 0.0);
  return text;
}

}  // namespace velmaran::compare

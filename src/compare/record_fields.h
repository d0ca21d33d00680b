#pragma once
// The keys, names and places the comparison reads from the records of each
// file, read through the record kinds of the conversion.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/finding.h"
#include "records/record.h"
#include "toolkit/numbers.h"

namespace velmaran::compare {

// A parcel as the layers join it: the codes read as integers, the lot number whole.
struct ParcelKeyView {
  int32_t oaza = 0;
  int32_t koaza = 0;
  std::string_view lot;
  auto operator<=>(const ParcelKeyView&) const = default;
  bool operator==(const ParcelKeyView&) const = default;
};

// The key of a line of a kind with the fields Oaza, Koaza and `lot`.
template <typename Kind>
ParcelKeyView KeyOfLine(std::string_view line, typename Kind::Field lot = Kind::Lot) {
  return {toolkit::FieldToInt(FieldOfLine<Kind>(line, Kind::Oaza), 0),
          toolkit::FieldToInt(FieldOfLine<Kind>(line, Kind::Koaza), 0), FieldOfLine<Kind>(line, lot)};
}

// The texts of that key as the file gives them.
template <typename Kind>
check::ParcelKey KeyTextsOfLine(std::string_view line, typename Kind::Field lot = Kind::Lot) {
  const records::Record<Kind> record = records::RecordOf<Kind>(line);
  check::ParcelKey key;
  key.oaza = record[Kind::Oaza];
  key.koaza = record[Kind::Koaza];
  key.lot = record[lot];
  return key;
}

// A place of map x the easting (Y座標), map y the northing (X座標), as the
// registries keep them; nullopt when either is no number.
std::optional<check::MapPoint> PlaceOfFields(std::string_view x, std::string_view y);

// The place of a point record of a kind with the fields X and Y.
template <typename Kind>
std::optional<check::MapPoint> PlaceOfLine(std::string_view line) {
  const records::Record<Kind> record = records::RecordOf<Kind>(line);
  return PlaceOfFields(record[Kind::X], record[Kind::Y]);
}

// Its X座標 and Y座標 as the file gives them: "X,Y".
template <typename Kind>
std::string PlaceTextOfLine(std::string_view line) {
  const records::Record<Kind> record = records::RecordOf<Kind>(line);
  std::string text(record[Kind::X]);
  text.push_back(',');
  text.append(record[Kind::Y]);
  return text;
}

// Thousandths as metres with three decimals.
std::string MetresText(int64_t milli);
// Millionths of a square metre as square metres with two decimals.
std::string SquareMetresText(double squareMetres);

}  // namespace velmaran::compare

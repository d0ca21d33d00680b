#pragma once
// The fields of the records of each file, by name, and the keys and places
// the comparison reads from them.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"

namespace velmaran::compare {

// The fields of a record split at every comma (no quoting), at least `count`
// of them (missing ones empty).
std::vector<std::string_view> SplitFields(std::string_view record, size_t count);

// A parcel as the layers join it: the codes read as integers, the lot number whole.
struct ParcelKeyView {
  int32_t oaza = 0;
  int32_t koaza = 0;
  std::string_view lot;
  auto operator<=>(const ParcelKeyView&) const = default;
  bool operator==(const ParcelKeyView&) const = default;
};

// The key of a record whose fields 1, 2 and lotField are 大字コード, 小字コード, 地番.
ParcelKeyView KeyOfRecord(std::string_view record, int lotField);
// The texts of that key as the file gives them.
check::ParcelKey KeyTextsOfRecord(std::string_view record, int lotField);

// The first field of a record (a point's name, a sheet's number).
std::string_view FirstField(std::string_view record);

// The place of a record whose fields xField and xField+1 are X座標 and Y座標;
// nullopt when either is no number.
std::optional<check::MapPoint> PlaceOfRecord(std::string_view record, int xField);

// Thousandths as metres with three decimals.
std::string MetresText(int64_t milli);
// Millionths of a square metre as square metres with two decimals.
std::string SquareMetresText(double squareMetres);

}  // namespace velmaran::compare

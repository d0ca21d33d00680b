#pragma once
// The lookups the comparison makes in one delivery: points by name, parcels,
// figures and co-owner groups by key, the rings of figures with their places.
// Built once by sorting, so each lookup is a bisection.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "compare/delivery.h"
#include "compare/keyed_match.h"
#include "compare/record_fields.h"

namespace velmaran::compare {

struct RingVertex {
  std::string_view name;
  int32_t kind = 1;  // 線分種別 of the segment that begins here
  uint32_t line = 0;
  std::optional<check::MapPoint> place;
};

class DeliveryIndex {
 public:
  explicit DeliveryIndex(const Delivery& delivery);

  const Delivery& delivery;
  KeyedList<std::string_view> pointsByName;
  KeyedList<ParcelKeyView> parcelsByKey;
  KeyedList<ParcelKeyView> figuresByKey;
  KeyedList<ParcelKeyView> coOwnersByKey;

  // The first record (in line order) with the name or key; nullopt when none.
  std::optional<uint32_t> FindPoint(std::string_view name) const;
  std::optional<uint32_t> FindParcel(const ParcelKeyView& key) const;
  std::optional<uint32_t> FindFigure(const ParcelKeyView& key) const;
  std::optional<check::MapPoint> PlaceOfPoint(std::string_view name) const;

  // The figure's ring: its vertex records, without the closing one when it
  // names the first point again; places looked up by name.
  std::vector<RingVertex> Ring(uint32_t figure) const;
  // A place that stands for the figure: its centre of area, else the mean of its vertices.
  std::optional<check::MapPoint> PlaceOfFigure(uint32_t figure) const;
  // The place of the parcel's figure, when it has one.
  std::optional<check::MapPoint> PlaceOfParcel(const ParcelKeyView& key) const;
  // 精度区分 of the parcel (1 甲一 … 6 乙三); 0 when none or unknown.
  int32_t PrecisionOf(const ParcelKeyView& key) const;
};

// Area (square metres) of a ring whose every vertex has a place; nullopt otherwise.
std::optional<double> RingArea(const std::vector<RingVertex>& ring);

}  // namespace velmaran::compare

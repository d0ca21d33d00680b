#pragma once
// The lookups the comparison makes in one delivery: points by name, parcels,
// figures and co-owner groups by key, the rings of figures with their places.
// Built once by sorting, so each lookup is a bisection. A lookup reads the
// keys from the records it passes: a copy of every key would cost more
// memory than the list of the records itself.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "compare/delivery.h"
#include "compare/keyed_match.h"
#include "compare/prefix_sort.h"
#include "compare/record_fields.h"

namespace velmaran::compare {

struct RingVertex {
  std::string_view name;
  int32_t kind = 1;  // 線分種別 of the segment that begins here
  uint32_t line = 0;
  std::optional<check::MapPoint> place;
};

// The records of one list of a delivery sorted by key (then by line), kept
// as their places in the list.
template <typename Key>
class SortedList {
 public:
  using KeyOf = Key (*)(const Delivery& delivery, uint32_t record);
  SortedList() = default;
  SortedList(const Delivery& delivery, KeyOf keyOf, size_t count)
      : delivery_(&delivery),
        keyOf_(keyOf),
        places_(SortedRecords<Key>(static_cast<uint32_t>(count),
                                   [&](uint32_t record) { return keyOf(delivery, record); })) {}

  size_t size() const { return places_.size(); }
  Key KeyAt(size_t at) const { return keyOf_(*delivery_, places_[at]); }
  uint32_t IndexAt(size_t at) const { return places_[at]; }
  // The first record with the key; nullopt when none.
  std::optional<uint32_t> Find(const Key& key) const {
    size_t low = 0, high = places_.size();
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      if (KeyAt(middle) < key) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low == places_.size() || !(KeyAt(low) == key)) return std::nullopt;
    return places_[low];
  }

 private:
  const Delivery* delivery_ = nullptr;
  KeyOf keyOf_ = nullptr;
  RecordPlaces places_;
};

// For MatchSorted.
template <typename Key>
Key KeyAt(const SortedList<Key>& list, size_t at) {
  return list.KeyAt(at);
}
template <typename Key>
uint32_t IndexAt(const SortedList<Key>& list, size_t at) {
  return list.IndexAt(at);
}

class DeliveryIndex {
 public:
  explicit DeliveryIndex(const Delivery& delivery);

  const Delivery& delivery;
  SortedList<std::string_view> pointsByName;
  SortedList<ParcelKeyView> parcelsByKey;
  SortedList<ParcelKeyView> figuresByKey;
  SortedList<ParcelKeyView> coOwnersByKey;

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

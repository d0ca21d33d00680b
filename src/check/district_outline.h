#pragma once
// The shapes of a district's parcels, as the check read them: what a report
// draws as its map. Each figure's ring holds the vertices whose points were
// found, in the order of the figure. Kept as the check keeps its figures, one
// block of places for every ring and one of key texts, since a district (or a
// broken file) has hundreds of thousands of figures: a ring of its own for
// each would take several times the room of its places.
#include <cstdint>
#include <span>
#include <string_view>

#include "check/finding.h"
#include "check/flat_list.h"
#include "check/key_texts.h"

namespace velmaran::check {

// The places of one ring; the first once more at its end when the figure closes.
class OutlineRing {
 public:
  OutlineRing(std::span<const MapPoint> places, bool repeatsFirst)
      : places_(places), repeatsFirst_(repeatsFirst && !places.empty()) {}
  size_t size() const { return places_.size() + (repeatsFirst_ ? 1 : 0); }
  bool empty() const { return size() == 0; }
  MapPoint operator[](size_t index) const {
    return index < places_.size() ? places_[index] : places_.front();
  }
  MapPoint front() const { return places_.front(); }
  MapPoint back() const { return repeatsFirst_ ? places_.front() : places_.back(); }

 private:
  std::span<const MapPoint> places_;
  bool repeatsFirst_;
};

class DistrictOutline {
 public:
  DistrictOutline() = default;
  // Takes over the places and key texts of the figures, whose rings are then
  // added by where they lie in them (AddTaken).
  DistrictOutline(FlatList<MapPoint>&& places, KeyTexts&& keys)
      : places_(std::move(places)), keys_(std::move(keys)) {}

  // A parcel with its key and ring; repeatFirst: the ring closes, its first
  // place is given once more at its end.
  void Add(const ParcelKey& key, std::span<const MapPoint> ring, bool repeatFirst = false);
  // A parcel whose ring and key texts are among those taken over.
  void AddTaken(const KeyRef& key, uint32_t first, uint32_t count, bool repeatFirst);

  size_t Count() const { return parcels_.size(); }
  OutlineRing Ring(size_t parcel) const {
    const Parcel& entry = parcels_[parcel];
    return {places_.Span().subspan(entry.first, entry.count), entry.repeatsFirst};
  }
  ParcelKey Key(size_t parcel) const { return keys_.Key(parcels_[parcel].key); }
  std::string_view Lot(size_t parcel) const { return keys_.Lot(parcels_[parcel].key); }

  MapPoint min;  // bounds of every ring and positioned finding
  MapPoint max;

 private:
  struct Parcel {
    KeyRef key;
    uint32_t first = 0;  // its places in places_
    uint32_t count = 0;
    bool repeatsFirst = false;
  };
  FlatList<MapPoint> places_;
  KeyTexts keys_;
  FlatList<Parcel> parcels_;
};

}  // namespace velmaran::check

/*
 * Add copies a ring's places onto the end of the shared block and its key into the key texts, then
 * records their offset and count through AddTaken.
 */
#include "check/district_outline.h"

namespace velmaran::check {

void DistrictOutline::Add(const ParcelKey& key, std::span<const MapPoint> ring, bool repeatFirst) {
  const auto first = static_cast<uint32_t>(places_.size());
  places_.Append(ring.data(), ring.size());
  AddTaken(keys_.Add(key.oaza, key.koaza, key.lot), first, static_cast<uint32_t>(ring.size()), repeatFirst);
}

void DistrictOutline::AddTaken(const KeyRef& key, uint32_t first, uint32_t count, bool repeatFirst) {
  parcels_.push_back({key, first, count, repeatFirst});
}

}  // namespace velmaran::check

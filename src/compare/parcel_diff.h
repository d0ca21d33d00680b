#pragma once
// Changes of the parcels: added, removed, re-keyed (the same figure under
// another key, found by its place and area), their attributes, map numbers,
// co-owners and figures (vertices added, removed, renamed; the area; the
// largest displacement of the boundary).
#include "compare/change_list.h"
#include "compare/delivery_index.h"
#include "compare/point_diff.h"

namespace velmaran::compare {

void DiffParcels(const DeliveryIndex& olds, const DeliveryIndex& news, const MovedNames& moved,
                 ChangeList& changes);

// The largest distance (thousandths of a metre) from a vertex of either ring
// to the boundary of the other, and where in the new ring it is; nullopt when
// a ring has a vertex without a place.
struct Displacement {
  int64_t milli = 0;
  check::MapPoint place;
};
std::optional<Displacement> LargestDisplacement(const std::vector<RingVertex>& olds,
                                                const std::vector<RingVertex>& news);

}  // namespace velmaran::compare

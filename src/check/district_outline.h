#pragma once
// The shapes of a district's parcels, as the check read them: what a report
// draws as its map. Each figure's ring holds the vertices whose points were
// found, in the order of the figure.
#include <vector>

#include "check/finding.h"

namespace velmaran::check {

struct ParcelOutline {
  ParcelKey key;
  std::vector<MapPoint> ring;  // closed: the last vertex repeats the first when the figure closes
};

struct DistrictOutline {
  std::vector<ParcelOutline> parcels;
  MapPoint min;  // bounds of every ring and positioned finding
  MapPoint max;
};

}  // namespace velmaran::check

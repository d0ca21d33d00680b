#pragma once
// A rough reading of a data set for the tests and measurements of the check's
// reports, which need an outline and findings but not the check itself: the
// parcels' rings from the .pnt and .pol files, and a few kinds of findings
// that the join of the files shows at once (vertices that name no point,
// figures without an .atr line, point names given twice, points nothing uses).
#include <filesystem>
#include <vector>

#include "check/district_outline.h"
#include "check/finding.h"

namespace velmaran::testing {

struct SketchedDistrict {
  check::DistrictOutline outline;
  std::vector<check::Finding> findings;
};

// The mean of a ring's vertices, which must not be empty.
check::MapPoint RingMiddle(const std::vector<check::MapPoint>& ring);
// The places of an outline's ring, the repeated first one included.
std::vector<check::MapPoint> RingPlaces(const check::OutlineRing& ring);

// base: the files' path without extension ("examples/sample/MIHON").
SketchedDistrict SketchDistrict(const std::filesystem::path& base);

}  // namespace velmaran::testing

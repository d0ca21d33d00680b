#pragma once
// What Boost.Geometry says about the figures' rings: whether a ring crosses
// or touches itself and where, a point inside a ring, and the area two rings
// have in common. A ring is given as its points, the last joined to the first.
#include <optional>
#include <span>

#include "check/finding.h"

namespace velmaran::check {

struct SelfIntersection {
  std::optional<MapPoint> where;  // a point where the boundary crosses or touches itself
};

// nullopt when the ring is a valid polygon boundary; otherwise the fault.
std::optional<SelfIntersection> FindSelfIntersection(std::span<const MapPoint> ring, bool counterClockwise);

// The centroid of a ring, rounded to thousandths: for most figures a point
// inside them, which the caller tests.
MapPoint CentroidOf(std::span<const MapPoint> ring, bool counterClockwise);

// A point inside a valid ring (not on its boundary), to show the figure by.
MapPoint PointInside(std::span<const MapPoint> ring, bool counterClockwise);

struct CommonArea {
  double squareMillimetres = 0;
  MapPoint where;  // inside the largest piece of the common area
};

// The area two valid rings have in common; nullopt when they have none, or
// when Boost cannot work it out for these rings.
std::optional<CommonArea> MeasureCommonArea(std::span<const MapPoint> a, bool aCounterClockwise,
                                            std::span<const MapPoint> b, bool bCounterClockwise);

}  // namespace velmaran::check

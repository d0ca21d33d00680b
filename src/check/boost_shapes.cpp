/*
 * Turns the figures' rings of integer map points into closed, counter-clockwise Boost polygons,
 * reversing a ring given clockwise, and answers questions about them with Boost.Geometry. Validity
 * goes through a visitor that records the failure Boost reports and, for a self-intersection or a
 * spike, where it lies. Centroids, points on the surface and intersection pieces come back as
 * doubles and are rounded to the nearest map point. A surface point that Boost cannot find falls
 * back to the centroid.
 */
#include "check/boost_shapes.h"

#include <boost/geometry.hpp>
#include <boost/geometry/algorithms/point_on_surface.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/policies/is_valid/failing_reason_policy.hpp>
#include <cmath>

namespace velmaran::check {
namespace {

namespace bg = boost::geometry;

using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, /*ClockWise=*/false, /*Closed=*/true>;
using MultiPolygon = bg::model::multi_polygon<Polygon>;

// The ring as a counter-clockwise, closed polygon in thousandths of a metre.
Polygon ToPolygon(std::span<const MapPoint> ring, bool counterClockwise) {
  // A clockwise ring is read from its end, so A, B, C becomes C, B, A, then C again to close it.
  // An empty ring stays empty with no closing point.
  Polygon polygon;
  auto& outer = polygon.outer();
  outer.reserve(ring.size() + 1);
  for (size_t i = 0; i < ring.size(); ++i) {
    const MapPoint& p = ring[counterClockwise ? i : ring.size() - 1 - i];
    outer.emplace_back(p.x, p.y);
  }
  if (!outer.empty()) outer.push_back(outer.front());
  return polygon;
}

MapPoint ToMapPoint(const Point& p) {
  // llround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3, and the clamp pins
  // a value such as 5e9 at INT32_MAX.
  const auto round = [](double value) {
    return static_cast<int32_t>(std::clamp(std::llround(value), static_cast<long long>(INT32_MIN),
                                           static_cast<long long>(INT32_MAX)));
  };
  return {round(p.x()), round(p.y())};
}

// Takes Boost's verdict on a polygon, keeping the place of a self-intersection
// or of a spike (where the boundary runs back over itself). Repeated points
// are no fault: the figures' rings come without them.
class ValidityVisitor {
 public:
  // Used for failures Boost reports with no data, such as too few points or a wrong orientation,
  // so where stays empty for them.
  template <bg::validity_failure_type Failure>
  bool apply() {
    return Note(Failure);
  }

  template <bg::validity_failure_type Failure, typename Data>
  bool apply(const Data& data) {
    // Only the first turn of a self-intersection is kept as the place.
    if constexpr (Failure == bg::failure_self_intersections) {
      if (!boost::empty(data)) where = ToMapPoint(boost::begin(data)->point);
    }
    return Note(Failure);
  }

  template <bg::validity_failure_type Failure, typename Data1, typename Data2>
  bool apply(const Data1&, const Data2& data2) {
    // For a spike, the second datum is the point of the spike itself.
    if constexpr (Failure == bg::failure_spikes) where = ToMapPoint(data2);
    return Note(Failure);
  }

  bg::validity_failure_type failure = bg::no_failure;
  std::optional<MapPoint> where;

 private:
  bool Note(bg::validity_failure_type found) {
    // The returned bool is the verdict is_valid gives back, so a polygon whose only failure is
    // repeated points counts as valid.
    if (found == bg::failure_duplicate_points) found = bg::no_failure;
    failure = found;
    return found == bg::no_failure;
  }
};

}  // namespace

std::optional<SelfIntersection> FindSelfIntersection(std::span<const MapPoint> ring, bool counterClockwise) {
  const Polygon polygon = ToPolygon(ring, counterClockwise);
  ValidityVisitor visitor;
  if (bg::is_valid(polygon, visitor, bg::default_strategy())) return std::nullopt;
  return SelfIntersection{visitor.where};
}

MapPoint CentroidOf(std::span<const MapPoint> ring, bool counterClockwise) {
  Point centroid;
  try {
    bg::centroid(ToPolygon(ring, counterClockwise), centroid);
  } catch (const bg::exception&) {
    // If Boost throws, the first vertex stands in for the centroid, or a default MapPoint when the
    // ring is empty.
    return ring.empty() ? MapPoint{} : ring.front();
  }
  return ToMapPoint(centroid);
}

MapPoint PointInside(std::span<const MapPoint> ring, bool counterClockwise) {
  const Polygon polygon = ToPolygon(ring, counterClockwise);
  Point inside;
  try {
    bg::point_on_surface(polygon, inside);
  } catch (const bg::exception&) {
    bg::centroid(polygon, inside);
  }
  return ToMapPoint(inside);
}

std::optional<CommonArea> MeasureCommonArea(std::span<const MapPoint> a, bool aCounterClockwise,
                                            std::span<const MapPoint> b, bool bCounterClockwise) {
  const Polygon first = ToPolygon(a, aCounterClockwise);
  const Polygon second = ToPolygon(b, bCounterClockwise);
  MultiPolygon common;
  try {
    // If Boost throws while intersecting, no area is reported rather than a partial one.
    bg::intersection(first, second, common);
  } catch (const bg::exception&) {
    return std::nullopt;
  }
  CommonArea result;
  const Polygon* largest = nullptr;
  double largestArea = 0;
  for (const Polygon& piece : common) {
    // The sign of Boost's area follows the orientation, so only the magnitude is summed.
    const double area = std::abs(bg::area(piece));
    result.squareMillimetres += area;
    if (area > largestArea) {
      largestArea = area;
      largest = &piece;
    }
  }
  // Rings that only touch at an edge or a point leave no piece of positive area, and so give
  // nullopt.
  if (largest == nullptr) return std::nullopt;
  Point inside;
  try {
    bg::point_on_surface(*largest, inside);
  } catch (const bg::exception&) {
    bg::centroid(*largest, inside);
  }
  result.where = ToMapPoint(inside);
  return result;
}

}  // namespace velmaran::check

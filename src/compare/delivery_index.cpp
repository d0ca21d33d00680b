/*
 * Holds a reference to one Delivery and builds sorted lookups over it once: points by name, and
 * parcel, figure and co-owner groups by parcel key. Queries resolve a figure's vertex records into
 * a ring, look up each vertex's place through the point lookup, and from the ring derive an area
 * or a centroid. A parcel key leads to its figure's place or to its precision code. The Delivery
 * must outlive the index, and its line lists must not change after construction, as only indices
 * and views into them are kept.
 */
#include "compare/delivery_index.h"

#include <cmath>

#include "records/atr_records.h"
#include "records/cos_records.h"
#include "records/pnt_records.h"
#include "records/pol_records.h"
#include "toolkit/numbers.h"

namespace velmaran::compare {
namespace {

// The lookup key of a point is the name field of its .pnt record.
std::string_view NameOfPoint(const Delivery& delivery, uint32_t point) {
  return records::FieldOfLine<records::PntPoint>(delivery.points[point].Text(), records::PntPoint::Name);
}

// Chooses the group list of the delivery and the record layout its head line is read with.
template <typename Head, Groups Delivery::*list>
ParcelKeyView KeyOfGroup(const Delivery& delivery, uint32_t group) {
  return KeyOfLine<Head>((delivery.*list)[group].head.Text());
}

}  // namespace

DeliveryIndex::DeliveryIndex(const Delivery& delivery_) : delivery(delivery_) {
  pointsByName = SortedList<std::string_view>(delivery, NameOfPoint, delivery.points.size());
  parcelsByKey = SortedList<ParcelKeyView>(delivery, KeyOfGroup<records::AtrParcel, &Delivery::parcels>,
                                           delivery.parcels.size());
  figuresByKey = SortedList<ParcelKeyView>(delivery, KeyOfGroup<records::PolFigure, &Delivery::figures>,
                                           delivery.figures.size());
  coOwnersByKey = SortedList<ParcelKeyView>(delivery, KeyOfGroup<records::CosParcel, &Delivery::coOwners>,
                                            delivery.coOwners.size());
}

std::optional<uint32_t> DeliveryIndex::FindPoint(std::string_view name) const {
  return pointsByName.Find(name);
}
std::optional<uint32_t> DeliveryIndex::FindParcel(const ParcelKeyView& key) const {
  return parcelsByKey.Find(key);
}
std::optional<uint32_t> DeliveryIndex::FindFigure(const ParcelKeyView& key) const {
  return figuresByKey.Find(key);
}

std::optional<check::MapPoint> DeliveryIndex::PlaceOfPoint(std::string_view name) const {
  const std::optional<uint32_t> point = FindPoint(name);
  if (!point) return std::nullopt;
  return PlaceOfLine<records::PntPoint>(delivery.points[*point].Text());
}

std::vector<RingVertex> DeliveryIndex::Ring(uint32_t figure) const {
  const Group& group = delivery.figures[figure];
  std::vector<RingVertex> ring;
  ring.reserve(group.count);
  for (uint32_t i = 0; i < group.count; ++i) {
    const records::VertexRecord record =
        records::RecordOf<records::PolVertex>(delivery.vertices[group.first + i].Text());
    RingVertex vertex;
    vertex.name = record[records::PolVertex::PointName];
    vertex.kind = toolkit::FieldToInt(record[records::PolVertex::SegmentKind], 1);
    vertex.line = delivery.vertices[group.first + i].number;
    ring.push_back(vertex);
  }
  // A ring that repeats its first vertex at the end, such as A B C A, becomes A B C, so every
  // corner counts once in the area and centroid. A one-vertex ring is kept as it is.
  if (ring.size() > 1 && ring.back().name == ring.front().name) ring.pop_back();
  // A vertex whose name has no point record is left without a place.
  for (RingVertex& vertex : ring) vertex.place = PlaceOfPoint(vertex.name);
  return ring;
}

// Shoelace formula over the closed ring. Fewer than three vertices, or any vertex without a place,
// gives no area. Coordinates are divided by 1000, so a square with corners 0 and 1000 apart has an
// area of 1.
std::optional<double> RingArea(const std::vector<RingVertex>& ring) {
  if (ring.size() < 3) return std::nullopt;
  double twice = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const auto& a = ring[i].place;
    const auto& b = ring[(i + 1) % ring.size()].place;
    if (!a || !b) return std::nullopt;
    // Relative to the first vertex, so that large coordinates lose no precision.
    const double ax = (a->x - ring[0].place->x) / 1000.0, ay = (a->y - ring[0].place->y) / 1000.0;
    const double bx = (b->x - ring[0].place->x) / 1000.0, by = (b->y - ring[0].place->y) / 1000.0;
    twice += ax * by - bx * ay;
  }
  return std::fabs(twice) / 2;
}

std::optional<check::MapPoint> DeliveryIndex::PlaceOfFigure(uint32_t figure) const {
  const std::vector<RingVertex> ring = Ring(figure);
  // The mean of the placed vertices, relative to the first placed one, is the fallback. The
  // polygon centroid replaces it only when every vertex is placed, there are at least three, and
  // the doubled area is not near zero (for example, not collinear).
  double sumX = 0, sumY = 0, twice = 0, cx = 0, cy = 0;
  size_t placed = 0;
  const RingVertex* origin = nullptr;
  for (const RingVertex& vertex : ring) {
    if (!vertex.place) continue;
    if (!origin) origin = &vertex;
    sumX += vertex.place->x - origin->place->x;
    sumY += vertex.place->y - origin->place->y;
    ++placed;
  }
  // Without any placed vertex there is no origin and no place.
  if (placed == 0) return std::nullopt;
  if (placed == ring.size() && ring.size() >= 3) {
    for (size_t i = 0; i < ring.size(); ++i) {
      const double ax = ring[i].place->x - origin->place->x, ay = ring[i].place->y - origin->place->y;
      const auto& b = ring[(i + 1) % ring.size()].place;
      const double bx = b->x - origin->place->x, by = b->y - origin->place->y;
      const double cross = ax * by - bx * ay;
      twice += cross;
      cx += (ax + bx) * cross;
      cy += (ay + by) * cross;
    }
  }
  double x = sumX / static_cast<double>(placed), y = sumY / static_cast<double>(placed);
  if (std::fabs(twice) > 1e-6) {
    x = cx / (3 * twice);
    y = cy / (3 * twice);
  }
  // The offset is added back to the origin vertex and rounded to the nearest whole unit.
  return check::MapPoint{static_cast<int32_t>(std::lround(origin->place->x + x)),
                         static_cast<int32_t>(std::lround(origin->place->y + y))};
}

std::optional<check::MapPoint> DeliveryIndex::PlaceOfParcel(const ParcelKeyView& key) const {
  const std::optional<uint32_t> figure = FindFigure(key);
  if (!figure) return std::nullopt;
  return PlaceOfFigure(*figure);
}

// Returns 0 both for a parcel that is not found and for a code outside 1 to 6, so callers cannot
// tell those cases apart.
int32_t DeliveryIndex::PrecisionOf(const ParcelKeyView& key) const {
  const std::optional<uint32_t> parcel = FindParcel(key);
  if (!parcel) return 0;
  const int32_t code =
      toolkit::FieldToInt(records::FieldOfLine<records::AtrParcel>(delivery.parcels[*parcel].head.Text(),
                                                                   records::AtrParcel::Precision),
                          0);
  return code >= 1 && code <= 6 ? code : 0;
}

}  // namespace velmaran::compare

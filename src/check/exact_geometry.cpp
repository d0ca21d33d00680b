#include "check/exact_geometry.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "check/value_text.h"

namespace velmaran::check {
namespace {

struct Vec {
  int64_t x;
  int64_t y;
};

Vec Minus(const MapPoint& a, const MapPoint& b) {
  return {static_cast<int64_t>(a.x) - b.x, static_cast<int64_t>(a.y) - b.y};
}

Wide CrossOf(const Vec& a, const Vec& b) {
  return static_cast<Wide>(a.x) * b.y - static_cast<Wide>(a.y) * b.x;
}
Wide DotOf(const Vec& a, const Vec& b) { return static_cast<Wide>(a.x) * b.x + static_cast<Wide>(a.y) * b.y; }

// Positive when c lies left of the line from a to b, negative right, zero on it.
int Orientation(const MapPoint& a, const MapPoint& b, const MapPoint& c) {
  const Wide cross = CrossOf(Minus(b, a), Minus(c, a));
  return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

bool Same(const MapPoint& a, const MapPoint& b) { return a.x == b.x && a.y == b.y; }

bool InBox(const MapPoint& p, const Box& box) {
  return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

Box SegmentBox(const MapPoint& a, const MapPoint& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// For c on the line through a and b: whether it lies on the segment.
bool WithinSegment(const MapPoint& a, const MapPoint& b, const MapPoint& c) {
  return InBox(c, SegmentBox(a, b));
}

bool OnSegment(const MapPoint& a, const MapPoint& b, const MapPoint& c) {
  return WithinSegment(a, b, c) && Orientation(a, b, c) == 0;
}

// Closed segments that share at least a point.
bool SegmentsMeet(const MapPoint& p1, const MapPoint& p2, const MapPoint& q1, const MapPoint& q2) {
  if (!BoxesMeet(SegmentBox(p1, p2), SegmentBox(q1, q2))) return false;
  const int d1 = Orientation(q1, q2, p1);
  const int d2 = Orientation(q1, q2, p2);
  const int d3 = Orientation(p1, p2, q1);
  const int d4 = Orientation(p1, p2, q2);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && WithinSegment(q1, q2, p1)) || (d2 == 0 && WithinSegment(q1, q2, p2)) ||
         (d3 == 0 && WithinSegment(p1, p2, q1)) || (d4 == 0 && WithinSegment(p1, p2, q2));
}

// Segments that cross at one point inside both.
bool SegmentsCross(const MapPoint& p1, const MapPoint& p2, const MapPoint& q1, const MapPoint& q2) {
  if (!BoxesMeet(SegmentBox(p1, p2), SegmentBox(q1, q2))) return false;
  return Orientation(q1, q2, p1) * Orientation(q1, q2, p2) < 0 &&
         Orientation(p1, p2, q1) * Orientation(p1, p2, q2) < 0;
}

// Rounds a quotient of 128-bit integers to the nearest integer, halves away from zero.
Wide RoundedQuotient(Wide numerator, Wide denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const Wide half = denominator / 2;
  return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

// Where two segments that meet do so: the crossing point rounded to
// thousandths, or the first end point that lies on the other segment.
MapPoint MeetingPoint(const MapPoint& p1, const MapPoint& p2, const MapPoint& q1, const MapPoint& q2) {
  for (const auto& [point, a, b] :
       {std::tuple{p1, q1, q2}, std::tuple{p2, q1, q2}, std::tuple{q1, p1, p2}, std::tuple{q2, p1, p2}}) {
    if (OnSegment(a, b, point)) return point;
  }
  const Vec along = Minus(p2, p1);
  const Vec other = Minus(q2, q1);
  const Wide denominator = CrossOf(along, other);
  if (denominator == 0) return p1;  // not reached: parallel segments that meet share an end point
  const Wide numerator = CrossOf(Minus(q1, p1), other);
  // Within the segment, so the rounded point fits 32 bits.
  return {static_cast<int32_t>(p1.x + RoundedQuotient(numerator * along.x, denominator)),
          static_cast<int32_t>(p1.y + RoundedQuotient(numerator * along.y, denominator))};
}

// Counts a contact, keeping the place of the first; false once past the limit.
bool Note(Crossings& found, size_t limit, const MapPoint& p1, const MapPoint& p2, const MapPoint& q1,
          const MapPoint& q2) {
  if (found.count++ == 0) found.first = MeetingPoint(p1, p2, q1, q2);
  return found.count <= limit;
}

Box Meet(const Box& a, const Box& b) {
  return {std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
          std::min(a.maxY, b.maxY)};
}

size_t RunCount(const RingView& ring) { return ring.runs.size(); }
size_t RunBegin(size_t run) { return run * RingView::kRunEdges; }
size_t RunEnd(const RingView& ring, size_t run) {
  return std::min(RunBegin(run) + RingView::kRunEdges, ring.Edges());
}

// The directions a ring's interior takes at a point of its boundary: the
// open arc turning counter-clockwise from `from` to `to`.
struct Arc {
  Vec from;
  Vec to;
};

// Which half-turn, counted counter-clockwise from `base`, a direction lies
// in: 0 for [0, 180°), 1 for [180°, 360°).
int HalfTurn(const Vec& base, const Vec& direction) {
  const Wide cross = CrossOf(base, direction);
  if (cross != 0) return cross > 0 ? 0 : 1;
  return DotOf(base, direction) > 0 ? 0 : 1;
}

// True when `a` comes before `b` turning counter-clockwise from `base`.
bool TurnsBefore(const Vec& base, const Vec& a, const Vec& b) {
  const int halfA = HalfTurn(base, a);
  const int halfB = HalfTurn(base, b);
  if (halfA != halfB) return halfA < halfB;
  return CrossOf(a, b) > 0;
}

bool SameDirection(const Vec& a, const Vec& b) { return CrossOf(a, b) == 0 && DotOf(a, b) > 0; }

bool StrictlyWithin(const Arc& arc, const Vec& direction) {
  return !SameDirection(arc.from, direction) && TurnsBefore(arc.from, direction, arc.to);
}

// Open arcs share a direction when they start alike or one starts inside the other.
bool ArcsOverlap(const Arc& a, const Arc& b) {
  return SameDirection(a.from, b.from) || StrictlyWithin(a, b.from) || StrictlyWithin(b, a.from);
}

Arc InteriorAtVertex(const RingView& ring, size_t vertex) {
  const MapPoint& here = ring.At(vertex);
  const Vec next = Minus(ring.At(vertex + 1), here);
  const Vec previous = Minus(ring.At(vertex + ring.Edges() - 1), here);
  return ring.counterClockwise ? Arc{next, previous} : Arc{previous, next};
}

Arc InteriorOnEdge(const RingView& ring, size_t edge, const MapPoint& here) {
  const Vec forward = Minus(ring.At(edge + 1), here);
  const Vec backward = Minus(ring.At(edge), here);
  return ring.counterClockwise ? Arc{forward, backward} : Arc{backward, forward};
}

enum class Place { Outside, Inside, Boundary };

struct Location {
  Place place = Place::Outside;
  bool atVertex = false;
  size_t index = 0;  // the vertex, or the edge it lies inside
};

enum class Ray { East, West, North, South };

// Whether the ray from p crosses the edge from a to b: the ends lie on
// either side of the ray's line (one end counting as above when level with
// p) and the crossing lies ahead. p is known not to lie on the edge.
bool RayCrosses(Ray ray, const MapPoint& a, const MapPoint& b, const MapPoint& p) {
  const bool alongX = ray == Ray::East || ray == Ray::West;
  if (alongX ? (a.y > p.y) == (b.y > p.y) : (a.x > p.x) == (b.x > p.x)) return false;
  const int side = Orientation(a, b, p);
  switch (ray) {
    case Ray::East: return b.y > a.y ? side > 0 : side < 0;
    case Ray::West: return b.y > a.y ? side < 0 : side > 0;
    case Ray::North: return b.x > a.x ? side < 0 : side > 0;
    case Ray::South: return b.x > a.x ? side > 0 : side < 0;
  }
  return false;
}

bool RayMeetsBox(Ray ray, const Box& box, const MapPoint& p) {
  switch (ray) {
    case Ray::East: return box.maxX >= p.x && box.minY <= p.y && p.y <= box.maxY;
    case Ray::West: return box.minX <= p.x && box.minY <= p.y && p.y <= box.maxY;
    case Ray::North: return box.maxY >= p.y && box.minX <= p.x && p.x <= box.maxX;
    case Ray::South: return box.minY <= p.y && box.minX <= p.x && p.x <= box.maxX;
  }
  return false;
}

// Where p lies against a ring. The ray goes to the nearest side of the
// ring's envelope, so that along a long ring it meets few runs.
// nullopt when the budget runs out.
std::optional<Location> Locate(const MapPoint& p, const RingView& ring, WorkBudget& budget) {
  if (!InBox(p, ring.envelope)) return Location{};
  if (!budget.Spend(RunCount(ring))) return std::nullopt;
  for (size_t run = 0; run < RunCount(ring); ++run) {
    if (!InBox(p, ring.runs[run])) continue;
    if (!budget.Spend(RingView::kRunEdges)) return std::nullopt;
    for (size_t edge = RunBegin(run); edge < RunEnd(ring, run); ++edge) {
      const MapPoint& a = ring.At(edge);
      const MapPoint& b = ring.At(edge + 1);
      if (Same(p, a)) return Location{Place::Boundary, true, edge};
      if (Same(p, b)) return Location{Place::Boundary, true, (edge + 1) % ring.Edges()};
      if (OnSegment(a, b, p)) return Location{Place::Boundary, false, edge};
    }
  }
  const Box& e = ring.envelope;
  const int64_t toEast = static_cast<int64_t>(e.maxX) - p.x;
  const int64_t toWest = static_cast<int64_t>(p.x) - e.minX;
  const int64_t toNorth = static_cast<int64_t>(e.maxY) - p.y;
  const int64_t toSouth = static_cast<int64_t>(p.y) - e.minY;
  const int64_t nearest = std::min({toEast, toWest, toNorth, toSouth});
  const Ray ray = nearest == toEast    ? Ray::East
                  : nearest == toWest  ? Ray::West
                  : nearest == toNorth ? Ray::North
                                       : Ray::South;
  bool inside = false;
  for (size_t run = 0; run < RunCount(ring); ++run) {
    if (!RayMeetsBox(ray, ring.runs[run], p)) continue;
    if (!budget.Spend(RingView::kRunEdges)) return std::nullopt;
    for (size_t edge = RunBegin(run); edge < RunEnd(ring, run); ++edge) {
      if (RayCrosses(ray, ring.At(edge), ring.At(edge + 1), p)) inside = !inside;
    }
  }
  return Location{inside ? Place::Inside : Place::Outside, false, 0};
}

// Whether a vertex of `own` leaves the interior of `other` untouched: it lies
// outside, or on the boundary with the two interiors on different sides.
bool VertexKeepsApart(const RingView& own, size_t vertex, const RingView& other, WorkBudget& budget) {
  const MapPoint& p = own.At(vertex);
  const std::optional<Location> found = Locate(p, other, budget);
  if (!found) return false;
  const Location& location = *found;
  if (location.place == Place::Outside) return true;
  if (location.place == Place::Inside) return false;
  const Arc otherArc =
      location.atVertex ? InteriorAtVertex(other, location.index) : InteriorOnEdge(other, location.index, p);
  return !ArcsOverlap(InteriorAtVertex(own, vertex), otherArc);
}

bool VerticesKeepApart(const RingView& own, const RingView& other, const Box& shared, WorkBudget& budget) {
  for (size_t run = 0; run < RunCount(own); ++run) {
    if (!BoxesMeet(own.runs[run], shared)) continue;
    for (size_t vertex = RunBegin(run); vertex < RunEnd(own, run); ++vertex) {
      if (InBox(own.At(vertex), shared) && !VertexKeepsApart(own, vertex, other, budget)) return false;
    }
  }
  return true;
}

}  // namespace

Box BoxOf(std::span<const MapPoint> points) {
  if (points.empty()) return {};
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const MapPoint& p : points) {
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
  }
  return box;
}

Box RunBox(std::span<const MapPoint> ring, size_t begin) {
  const size_t edges = ring.size();
  const size_t end = std::min(begin + RingView::kRunEdges, edges);
  Box box = BoxOf(ring.subspan(begin, end - begin));
  const MapPoint& last = ring[end % edges];  // the end point of the run's last edge
  box.minX = std::min(box.minX, last.x);
  box.minY = std::min(box.minY, last.y);
  box.maxX = std::max(box.maxX, last.x);
  box.maxY = std::max(box.maxY, last.y);
  return box;
}

bool StrictlyInside(const MapPoint& point, const RingView& ring) {
  // A ring of the check's figures is never near the budget; a huge one just gives no answer.
  WorkBudget budget(JudgementWork(ring.Edges()));
  const std::optional<Location> location = Locate(point, ring, budget);
  return location && location->place == Place::Inside;
}

Crossings CountSelfContacts(const RingView& ring, WorkBudget& budget, size_t limit) {
  Crossings found;
  const size_t edges = ring.Edges();
  if (edges < 3) return found;
  for (size_t runA = 0; runA < RunCount(ring); ++runA) {
    if (!budget.Spend(static_cast<int64_t>(RunCount(ring)))) {
      found.unfinished = true;
      return found;
    }
    for (size_t runB = runA; runB < RunCount(ring); ++runB) {
      if (!BoxesMeet(ring.runs[runA], ring.runs[runB])) continue;
      if (!budget.Spend(RingView::kRunEdges * RingView::kRunEdges)) {
        found.unfinished = true;
        return found;
      }
      for (size_t i = RunBegin(runA); i < RunEnd(ring, runA); ++i) {
        for (size_t j = std::max(RunBegin(runB), i + 1); j < RunEnd(ring, runB); ++j) {
          if (j == i + 1 || (i == 0 && j == edges - 1)) {
            // Edges that follow each other share one point and must not run back over each other.
            const size_t shared = j == i + 1 ? j : 0;
            const Vec in = Minus(ring.At(shared), ring.At(shared + edges - 1));
            const Vec out = Minus(ring.At(shared + 1), ring.At(shared));
            if (CrossOf(in, out) == 0 && DotOf(in, out) < 0) {
              const MapPoint& tip = ring.At(shared);
              if (!Note(found, limit, tip, tip, tip, tip)) return found;
            }
          } else if (SegmentsMeet(ring.At(i), ring.At(i + 1), ring.At(j), ring.At(j + 1))) {
            if (!Note(found, limit, ring.At(i), ring.At(i + 1), ring.At(j), ring.At(j + 1))) return found;
          }
        }
      }
    }
  }
  return found;
}

Crossings CountCrossings(const RingView& a, const RingView& b, WorkBudget& budget, size_t limit) {
  Crossings found;
  const Box shared = Meet(a.envelope, b.envelope);
  if (shared.minX > shared.maxX || shared.minY > shared.maxY) return found;
  for (size_t runA = 0; runA < RunCount(a); ++runA) {
    if (!BoxesMeet(a.runs[runA], shared)) continue;
    if (!budget.Spend(static_cast<int64_t>(RunCount(b)))) {
      found.unfinished = true;
      return found;
    }
    for (size_t runB = 0; runB < RunCount(b); ++runB) {
      if (!BoxesMeet(b.runs[runB], a.runs[runA])) continue;
      if (!budget.Spend(RingView::kRunEdges * RingView::kRunEdges)) {
        found.unfinished = true;
        return found;
      }
      for (size_t i = RunBegin(runA); i < RunEnd(a, runA); ++i) {
        for (size_t j = RunBegin(runB); j < RunEnd(b, runB); ++j) {
          if (SegmentsCross(a.At(i), a.At(i + 1), b.At(j), b.At(j + 1)) &&
              !Note(found, limit, a.At(i), a.At(i + 1), b.At(j), b.At(j + 1))) {
            return found;
          }
        }
      }
    }
  }
  return found;
}

bool IsCertainlySimple(const RingView& ring) {
  if (ring.Edges() < 3) return false;
  WorkBudget budget(JudgementWork(ring.Edges()));
  const Crossings contacts = CountSelfContacts(ring, budget, 0);
  return contacts.count == 0 && !contacts.unfinished;
}

PairLook LookAtPair(const RingView& a, const RingView& b, WorkBudget& budget) {
  PairLook look;
  const Box shared = Meet(a.envelope, b.envelope);
  // Envelopes that meet in a line or a point leave no room for a common interior.
  if (shared.minX >= shared.maxX || shared.minY >= shared.maxY) {
    look.verdict = PairVerdict::Apart;
    return look;
  }
  look.crossings = CountCrossings(a, b, budget, kMostCrossings);
  const Crossings& crossings = look.crossings;
  if (crossings.PastLimit(kMostCrossings) || (crossings.unfinished && crossings.count > 0)) {
    look.verdict = PairVerdict::Overlap;
  } else if (crossings.unfinished) {
    look.verdict = PairVerdict::Unjudged;
  } else if (crossings.count > 0) {
    look.verdict = PairVerdict::MayOverlap;
  } else {
    // Without crossings, a common interior has a corner at a vertex of one ring
    // lying inside the other or on its boundary with both interiors beside it.
    const bool apart = VerticesKeepApart(a, b, shared, budget) && VerticesKeepApart(b, a, shared, budget);
    look.verdict =
        apart ? PairVerdict::Apart : (budget.Spent() ? PairVerdict::Unjudged : PairVerdict::MayOverlap);
  }
  return look;
}

bool InteriorsCertainlyApart(const RingView& a, const RingView& b) {
  WorkBudget budget(JudgementWork(a.Edges() + b.Edges()));
  return LookAtPair(a, b, budget).verdict == PairVerdict::Apart;
}

}  // namespace velmaran::check

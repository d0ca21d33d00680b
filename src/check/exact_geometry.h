#pragma once
// Exact tests on rings of integer points (thousandths of a metre), in 128-bit
// integer arithmetic: no rounding can make them wrong. They are the cheap
// first look that settles the usual case (a ring that is simple, neighbours
// that only share points and edges) and counts the crossings of the rest,
// within the bounds of check/geometry_bounds.h; only what they leave open
// and within those bounds goes to Boost.Geometry.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "check/finding.h"
#include "check/geometry_bounds.h"

namespace velmaran::check {

struct Box {
  int32_t minX = 0;
  int32_t minY = 0;
  int32_t maxX = 0;
  int32_t maxY = 0;
};

Box BoxOf(std::span<const MapPoint> points);

// Closed boxes that share at least a point.
constexpr bool BoxesMeet(const Box& a, const Box& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// A ring, its last point joined to its first, no point repeated next to
// itself, with the boxes of its runs of kRunEdges edges (the last run may be
// shorter), so that the tests skip the far parts of a long ring.
struct RingView {
  static constexpr size_t kRunEdges = 16;

  std::span<const MapPoint> points;
  std::span<const Box> runs;
  Box envelope;
  bool counterClockwise = true;

  size_t Edges() const { return points.size(); }
  const MapPoint& At(size_t index) const { return points[index % points.size()]; }
};

// The box of the run of edges from `begin`, end points included.
Box RunBox(std::span<const MapPoint> ring, size_t begin);

// Appends the boxes of a ring's runs of edges, as RingView::runs holds them.
template <typename List>
void AppendRunBoxes(std::span<const MapPoint> ring, List& runs) {
  for (size_t begin = 0; begin < ring.size(); begin += RingView::kRunEdges)
    runs.push_back(RunBox(ring, begin));
}

// Crossings or contacts of boundaries, counted up to a limit.
struct Crossings {
  size_t count = 0;               // found, up to the limit and one more
  std::optional<MapPoint> first;  // where the first one found is, rounded to thousandths
  bool unfinished = false;        // the work ran out before every edge was looked at

  bool PastLimit(size_t limit) const { return count > limit; }
};

// The contacts of a ring with itself: pairs of edges that do not follow each
// other and meet (cross or touch), and edges that turn straight back along
// the one before them (spikes). Stops counting past `limit`.
Crossings CountSelfContacts(const RingView& ring, WorkBudget& budget, size_t limit = kMostCrossings);

// The proper crossings of two rings' boundaries: edges that cross at one
// point inside both. Stops counting past `limit`.
Crossings CountCrossings(const RingView& a, const RingView& b, WorkBudget& budget,
                         size_t limit = kMostCrossings);

// True when the ring is certainly simple: no two edges that do not follow
// each other meet, and no edge turns straight back along the one before it.
// False when it may not be (Boost then decides).
bool IsCertainlySimple(const RingView& ring);

// True when the point lies inside the ring, not on its boundary.
bool StrictlyInside(const MapPoint& point, const RingView& ring);

// What the exact look at two simple rings says about their interiors.
enum class PairVerdict {
  Apart,       // certainly no common interior
  MayOverlap,  // crossings within the bound, or a vertex inside: Boost measures the common area
  Overlap,     // the boundaries cross more often than the bound: an overlap, left unmeasured
  Unjudged,    // the work ran out before either was sure
};

struct PairLook {
  PairVerdict verdict = PairVerdict::Unjudged;
  Crossings crossings;
};

// Apart: no edges cross, no vertex of one lies inside the other, and where
// the boundaries meet the two interiors lie on different sides. A proper
// crossing of two boundaries always leaves the interiors overlapping.
PairLook LookAtPair(const RingView& a, const RingView& b, WorkBudget& budget);

// True when the interiors of two simple rings certainly do not overlap
// (LookAtPair says Apart within a judgement's work).
bool InteriorsCertainlyApart(const RingView& a, const RingView& b);

}  // namespace velmaran::check

#include "check/parcel_network.h"

#include <algorithm>
#include <cmath>

#include "check/boost_shapes.h"
#include "check/flat_list.h"

namespace velmaran::check {
namespace {

// An edge of a figure. While edges are paired it is stored by its ends in
// point order (from = the lower end), with kRunsUp set when the figure runs
// it that way; once paired, the edges left run as the figure runs them.
struct Edge {
  MapPoint from;
  MapPoint to;
  uint32_t figure;  // and kRunsUp while paired
};
constexpr uint32_t kRunsUp = 0x80000000u;
constexpr uint32_t kFigureBits = kRunsUp - 1;

bool Less(const MapPoint& a, const MapPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }
// A point as one number that sorts as Less does: x, then y, each biased to stay unsigned.
uint64_t Key(const MapPoint& p) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(p.x) ^ 0x80000000u) << 32) |
         (static_cast<uint32_t>(p.y) ^ 0x80000000u);
}
bool Same(const MapPoint& a, const MapPoint& b) { return a.x == b.x && a.y == b.y; }

int64_t Dx(const MapPoint& a, const MapPoint& b) { return static_cast<int64_t>(b.x) - a.x; }
int64_t Dy(const MapPoint& a, const MapPoint& b) { return static_cast<int64_t>(b.y) - a.y; }

Wide Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  return static_cast<Wide>(ax) * by - static_cast<Wide>(ay) * bx;
}
Wide Dot(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  return static_cast<Wide>(ax) * bx + static_cast<Wide>(ay) * by;
}

double Length(const MapPoint& a, const MapPoint& b) {
  return std::hypot(static_cast<double>(Dx(a, b)), static_cast<double>(Dy(a, b)));
}

// Where a direction lies turning counter-clockwise from a reference: 0 for
// (0°, 180°), 1 for 180°, 2 for (180°, 360°), 3 for the reference itself
// (going straight back, the last choice).
int Half(int64_t rx, int64_t ry, int64_t dx, int64_t dy) {
  const Wide cross = Cross(rx, ry, dx, dy);
  if (cross > 0) return 0;
  if (cross < 0) return 2;
  return Dot(rx, ry, dx, dy) < 0 ? 1 : 3;
}

// True when direction d1 comes before d2 turning counter-clockwise from r.
bool TurnsFirst(int64_t rx, int64_t ry, int64_t d1x, int64_t d1y, int64_t d2x, int64_t d2y) {
  const int h1 = Half(rx, ry, d1x, d1y);
  const int h2 = Half(rx, ry, d2x, d2y);
  if (h1 != h2) return h1 < h2;
  return Cross(d1x, d1y, d2x, d2y) > 0;
}

// Edges longer than this are left out of the exact distance test, whose
// squares must stay inside 128 bits: 1,000 km, beyond any parcel.
constexpr int64_t kLongestJudged = int64_t{1} << 30;

// True when p lies over the inside of segment ab (not past its ends) within
// `tolerance` of it; exact.
bool NearSegment(const MapPoint& p, const MapPoint& a, const MapPoint& b, int64_t tolerance) {
  const int64_t abx = Dx(a, b);
  const int64_t aby = Dy(a, b);
  const int64_t apx = Dx(a, p);
  const int64_t apy = Dy(a, p);
  if (std::llabs(abx) > kLongestJudged || std::llabs(aby) > kLongestJudged ||
      std::llabs(apx) > kLongestJudged || std::llabs(apy) > kLongestJudged) {
    return false;
  }
  const Wide along = Dot(abx, aby, apx, apy);
  const Wide lengthSquared = Dot(abx, aby, abx, aby);
  if (along <= 0 || along >= lengthSquared) return false;
  const Wide cross = Cross(abx, aby, apx, apy);
  return cross * cross <= static_cast<Wide>(tolerance) * tolerance * lengthSquared;
}

double DistanceToLine(const MapPoint& p, const MapPoint& a, const MapPoint& b) {
  const double length = Length(a, b);
  if (length == 0) return Length(a, p);
  return std::abs(static_cast<double>(Cross(Dx(a, b), Dy(a, b), Dx(a, p), Dy(a, p)))) / length;
}

// At most this many outgoing edges are weighed at one point; more meet only
// where figures are heaped on one place, and any of them closes a ring.
constexpr size_t kMostWeighed = 64;

class RingTracer {
 public:
  RingTracer(std::span<Edge> unpaired, std::span<const NetworkFigure> figures, NetworkFaults& faults,
             const NetworkRules& rules)
      : edges_(unpaired), figures_(figures), faults_(faults), rules_(rules), used_(unpaired.size(), false) {
    // By start, then end, then figure.
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) {
      const uint64_t af = Key(a.from);
      const uint64_t bf = Key(b.from);
      if (af != bf) return af < bf;
      const uint64_t at = Key(a.to);
      const uint64_t bt = Key(b.to);
      return at != bt ? at < bt : a.figure < b.figure;
    });
    MakeDirectory();
  }

  void Run() {
    std::vector<size_t> ring;
    for (size_t start = 0; start < edges_.size(); ++start) {
      if (used_[start]) continue;
      ring.clear();
      if (Trace(start, ring)) Judge(ring);
    }
  }

 private:
  // Follows unpaired edges from `start`, turning at each point into the first
  // edge counter-clockwise from the way back; true when it comes back.
  bool Trace(size_t start, std::vector<size_t>& ring) {
    size_t current = start;
    for (;;) {
      used_[current] = true;
      ring.push_back(current);
      const MapPoint& at = edges_[current].to;
      if (Same(at, edges_[start].from)) return true;
      const auto first = FirstLeaving(at);
      const int64_t backX = Dx(at, edges_[current].from);
      const int64_t backY = Dy(at, edges_[current].from);
      size_t best = edges_.size();
      size_t weighed = 0;
      for (auto it = first; it != edges_.end() && Same(it->from, at) && weighed < kMostWeighed; ++it) {
        const auto index = static_cast<size_t>(it - edges_.begin());
        if (used_[index]) continue;
        ++weighed;
        if (best == edges_.size() || TurnsFirst(backX, backY, Dx(at, it->to), Dy(at, it->to),
                                                Dx(at, edges_[best].to), Dy(at, edges_[best].to)))
          best = index;
      }
      if (best == edges_.size()) return false;  // a broken chain: figures that overlap, not a ring
      current = best;
    }
  }

  void Judge(const std::vector<size_t>& ring) {
    if (ring.size() < 3) return;
    Wide twiceArea = 0;
    size_t longest = ring.front();
    double longestLength = -1;
    int32_t tolerance = 0;
    for (size_t index : ring) {
      const Edge& e = edges_[index];
      twiceArea += Cross(e.from.x, e.from.y, e.to.x, e.to.y);
      const double length = Length(e.from, e.to);
      if (length > longestLength) {
        longestLength = length;
        longest = index;
      }
      tolerance = std::max(tolerance, figures_[e.figure].toleranceMilli);
    }
    // A sliver: a vertex over the inside of the longest edge, within the tolerance.
    const Edge& edge = edges_[longest];
    bool sliver = false;
    for (size_t k = 0; k < ring.size(); ++k) {
      const Edge& arriving = edges_[ring[k]];
      const MapPoint& vertex = arriving.to;
      if (ring[k] == longest || Same(vertex, edge.from) || Same(vertex, edge.to)) continue;
      if (!NearSegment(vertex, edge.from, edge.to, tolerance)) continue;
      sliver = true;
      if (arriving.figure == edge.figure) continue;  // a figure's own spike
      if (faults_.verticesOnEdges.size() >= rules_.maxFaults) {
        ++faults_.moreVerticesOnEdges;
        continue;
      }
      faults_.verticesOnEdges.push_back({arriving.figure, edge.figure, vertex, edge.from, edge.to,
                                         DistanceToLine(vertex, edge.from, edge.to)});
    }
    if (sliver || twiceArea >= 0) return;  // a sliver, or an outer boundary
    if (faults_.gaps.size() >= rules_.maxFaults) {
      ++faults_.moreGaps;
      if (-twiceArea > rules_.largeGapTwiceMicro) ++faults_.moreLargeGaps;
      return;
    }
    NetworkGap gap;
    gap.twiceAreaMicro = -twiceArea;
    std::vector<MapPoint> points;
    points.reserve(ring.size());
    for (size_t index : ring) {
      points.push_back(edges_[index].from);
      gap.around.push_back(edges_[index].figure);
    }
    std::sort(gap.around.begin(), gap.around.end());
    gap.around.erase(std::unique(gap.around.begin(), gap.around.end()), gap.around.end());
    gap.where = PointInside(points, false);
    faults_.gaps.push_back(std::move(gap));
  }

  // Where the edges of each slice of the district's width begin: the slices
  // share the range of the edges' starts out evenly, so a search for a
  // point's edges looks up its slice and then searches the few edges there.
  void MakeDirectory() {
    if (edges_.empty()) return;
    lowX_ = edges_.front().from.x;
    const int64_t width = static_cast<int64_t>(edges_.back().from.x) - lowX_ + 1;
    const size_t slices = std::max<size_t>(1, edges_.size() / kEdgesPerSlice);
    sliceWidth_ = (width + static_cast<int64_t>(slices) - 1) / static_cast<int64_t>(slices);
    const auto count = static_cast<size_t>((width + sliceWidth_ - 1) / sliceWidth_);
    directory_.assign(count + 1, static_cast<uint32_t>(edges_.size()));
    size_t slice = 0;
    for (size_t i = 0; i < edges_.size(); ++i) {
      const auto of = static_cast<size_t>((static_cast<int64_t>(edges_[i].from.x) - lowX_) / sliceWidth_);
      while (slice <= of) directory_[slice++] = static_cast<uint32_t>(i);
    }
  }

  // The first edge whose start is `at` or after it.
  std::span<Edge>::iterator FirstLeaving(const MapPoint& at) const {
    const int64_t offset = static_cast<int64_t>(at.x) - lowX_;
    if (directory_.empty() || offset < 0) return edges_.begin();
    const auto slice = static_cast<size_t>(offset / sliceWidth_);
    if (slice + 1 >= directory_.size()) return edges_.end();
    const auto from = edges_.begin() + directory_[slice];
    const auto to = edges_.begin() + directory_[slice + 1];
    const uint64_t key = Key(at);
    return std::lower_bound(from, to, key, [](const Edge& e, uint64_t k) { return Key(e.from) < k; });
  }

  static constexpr size_t kEdgesPerSlice = 8;
  std::span<Edge> edges_;
  std::span<const NetworkFigure> figures_;
  NetworkFaults& faults_;
  const NetworkRules& rules_;
  std::vector<bool> used_;
  int32_t lowX_ = 0;
  int64_t sliceWidth_ = 1;
  std::vector<uint32_t> directory_;  // by slice, the first edge starting in it or after it
};

}  // namespace

NetworkFaults FindNetworkFaults(std::span<const NetworkFigure> figures, const NetworkRules& rules) {
  NetworkFaults faults;
  // In huge pages, as the check's other large tables: a million edges of
  // fresh small pages cost more to touch than to sort.
  FlatList<Edge> edges;
  for (uint32_t index = 0; index < figures.size(); ++index) {
    const NetworkFigure& figure = figures[index];
    const size_t n = figure.ring.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      // Every ring runs counter-clockwise here, the figure on the left of each edge.
      const MapPoint& a = figure.ring[figure.counterClockwise ? i : (i + 1) % n];
      const MapPoint& b = figure.ring[figure.counterClockwise ? (i + 1) % n : i];
      if (Less(b, a)) {
        edges.push_back({b, a, index});
      } else {
        edges.push_back({a, b, index | kRunsUp});
      }
    }
  }
  // By lower end, higher end, then figure.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
    const uint64_t al = Key(a.from);
    const uint64_t bl = Key(b.from);
    if (al != bl) return al < bl;
    const uint64_t ah = Key(a.to);
    const uint64_t bh = Key(b.to);
    return ah != bh ? ah < bh : (a.figure & kFigureBits) < (b.figure & kFigureBits);
  });

  // Pairs each edge with one run the other way; what is left is unpaired,
  // and turned back the way its figure runs it.
  const int64_t shortest = rules.shortEdgeMilli;
  size_t kept = 0;
  for (size_t first = 0; first < edges.size();) {
    size_t end = first + 1;
    while (end < edges.size() && Same(edges[end].from, edges[first].from) &&
           Same(edges[end].to, edges[first].to))
      ++end;
    const Edge& any = edges[first];
    const int64_t dx = Dx(any.from, any.to);
    const int64_t dy = Dy(any.from, any.to);
    if (static_cast<Wide>(dx) * dx + static_cast<Wide>(dy) * dy < static_cast<Wide>(shortest) * shortest) {
      if (faults.shortEdges.size() < rules.maxFaults) {
        const bool up = (any.figure & kRunsUp) != 0;
        faults.shortEdges.push_back({any.figure & kFigureBits, up ? any.from : any.to, up ? any.to : any.from,
                                     Length(any.from, any.to)});
      } else {
        ++faults.moreShortEdges;
      }
    }
    size_t forward = 0;
    for (size_t i = first; i < end; ++i) forward += (edges[i].figure & kRunsUp) != 0;
    const size_t backward = (end - first) - forward;
    // Keeps the surplus of the commoner direction, in place at the front of the list.
    size_t surplus = forward > backward ? forward - backward : backward - forward;
    const bool keepForward = forward > backward;
    for (size_t i = first; i < end && surplus > 0; ++i) {
      const Edge& edge = edges[i];
      if (((edge.figure & kRunsUp) != 0) == keepForward) {
        edges[kept++] = keepForward ? Edge{edge.from, edge.to, edge.figure & kFigureBits}
                                    : Edge{edge.to, edge.from, edge.figure};
        --surplus;
      }
    }
    first = end;
  }
  // Not shrunk: a copy of the unpaired would need room for both at once.
  edges.Truncate(kept);
  RingTracer(edges.Span(), figures, faults, rules).Run();
  return faults;
}

}  // namespace velmaran::check

/*
 * Writes numbers of SVG path data in as few characters as it can, and turns a set of segments into
 * polylines in which each distinct segment is drawn once. EdgeSet collects segments through Add.
 * AppendPathData sorts and deduplicates them and builds, for each distinct point, the group of
 * edge ends there. It then starts chains with Walk, which keeps taking undrawn edges through
 * TakeEdgeAt until it reaches a point with none left.
 */
#include "report/svg_path.h"

#include <algorithm>

#include "toolkit/number_format.h"

namespace velmaran::report {

void AppendUnits(std::string& out, int64_t units, int decimals) {
  if (decimals == 0) {
    AppendInt(out, units);
    return;
  }
  if (units < 0) {
    out.push_back('-');
    units = -units;
  }
  // Example at 2 decimals: 12305 gives "123" and cents 5, written ".05"; 12350 gives ".5", with
  // the trailing zero dropped.
  AppendInt(out, units / 100);
  const int64_t cents = units % 100;
  if (cents == 0) return;
  out.push_back('.');
  out.push_back(static_cast<char>('0' + cents / 10));
  if (cents % 10 != 0) out.push_back(static_cast<char>('0' + cents % 10));
}

void AppendPathNumber(std::string& out, int64_t units, int decimals) {
  // After "M" or "l" no blank is needed, and a negative number needs none either: 0 then -5
  // becomes "0-5".
  if (units >= 0 && !out.empty() && out.back() >= '0' && out.back() <= '9') out.push_back(' ');
  AppendUnits(out, units, decimals);
}

void EdgeSet::Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Point a = Pack(x1, y1);
  Point b = Pack(x2, y2);
  if (a == b) return;
  // Each edge keeps its smaller packed end first, so a segment added by two neighbours in opposite
  // directions becomes the same pair, and unique later keeps one copy.
  if (b < a) std::swap(a, b);
  edges_.emplace_back(a, b);
}

bool EdgeSet::TakeEdgeAt(uint32_t point, uint32_t& other) {
  // Drawn edges at the front of the point's group are skipped for good.
  uint32_t& at = nextEnd_[point];
  // at refers into nextEnd_, so skipping drawn edges moves the point's start for good; the edge
  // taken is left at at and is skipped as drawn on the next call.
  for (; at < firstEnd_[point + 1]; ++at) {
    const uint32_t edge = edgesAt_[at];
    if (drawn_[edge]) continue;
    drawn_[edge] = true;
    other = edgeEnds_[edge][0] == point ? edgeEnds_[edge][1] : edgeEnds_[edge][0];
    return true;
  }
  return false;
}

void EdgeSet::Walk(std::string& out, uint32_t from, int decimals) {
  uint32_t next = 0;
  if (!TakeEdgeAt(from, next)) return;
  out.push_back('M');
  AppendUnits(out, X(points_[from]), decimals);
  AppendPathNumber(out, Y(points_[from]), decimals);
  out.push_back('l');
  for (uint32_t at = from;;) {
    // Deltas are taken in 64 bits so that far-apart int32 coordinates cannot overflow; (0,0) to
    // (100,0) to (100,-50) gives "M0 0l100 0 0-50".
    AppendPathNumber(out, static_cast<int64_t>(X(points_[next])) - X(points_[at]), decimals);
    AppendPathNumber(out, static_cast<int64_t>(Y(points_[next])) - Y(points_[at]), decimals);
    at = next;
    if (!TakeEdgeAt(at, next)) break;
  }
}

void EdgeSet::AppendPathData(std::string& out, int decimals) {
  std::sort(edges_.begin(), edges_.end());
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
  // Both ends of every edge, sorted by point: the groups of edges at each point.
  std::vector<std::pair<Point, uint32_t>> ends;
  ends.reserve(edges_.size() * 2);
  for (uint32_t edge = 0; edge < edges_.size(); ++edge) {
    ends.emplace_back(edges_[edge].first, edge);
    ends.emplace_back(edges_[edge].second, edge);
  }
  std::sort(ends.begin(), ends.end());
  points_.clear();
  firstEnd_.clear();
  edgesAt_.resize(ends.size());
  edgeEnds_.resize(edges_.size());
  for (uint32_t end = 0; end < ends.size(); ++end) {
    if (points_.empty() || points_.back() != ends[end].first) {
      points_.push_back(ends[end].first);
      firstEnd_.push_back(end);
    }
    const auto point = static_cast<uint32_t>(points_.size() - 1);
    const uint32_t edge = ends[end].second;
    edgesAt_[end] = edge;
    edgeEnds_[edge][edges_[edge].first == ends[end].first ? 0 : 1] = point;
  }
  // With this sentinel, firstEnd_[point + 1] also ends the last point's group.
  firstEnd_.push_back(static_cast<uint32_t>(ends.size()));
  nextEnd_ = firstEnd_;
  drawn_.assign(edges_.size(), false);
  // Chains begin where an odd number of edges meet, so that few are needed;
  // what is left is closed rings, begun anywhere.
  const auto pointCount = static_cast<uint32_t>(points_.size());
  // A Walk from a point whose remaining edges were all drawn by earlier chains still moves its
  // nextEnd_ to the group's end, so each while loop ends.
  for (uint32_t point = 0; point < pointCount; ++point) {
    if ((firstEnd_[point + 1] - firstEnd_[point]) % 2 == 0) continue;
    while (nextEnd_[point] < firstEnd_[point + 1]) Walk(out, point, decimals);
  }
  for (uint32_t point = 0; point < pointCount; ++point) {
    while (nextEnd_[point] < firstEnd_[point + 1]) Walk(out, point, decimals);
  }
  // Only edges_ is emptied; the per-point tables are rebuilt in full on the next call.
  edges_.clear();
}

}  // namespace velmaran::report

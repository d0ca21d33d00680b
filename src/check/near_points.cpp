#include "check/near_points.h"

#include <algorithm>
#include <cmath>

#include "check/value_text.h"

namespace velmaran::check {
namespace {

// A cell of the grid: its column and row packed so that they sort as a pair
// (column first), each biased to stay unsigned.
uint64_t CellKey(int64_t cx, int64_t cy) {
  return (static_cast<uint64_t>(cx + (int64_t{1} << 31)) << 32) |
         static_cast<uint64_t>(cy + (int64_t{1} << 31));
}

// Comparisons per point before the rest of its neighbourhood is left alone.
constexpr size_t kComparisonsPerPoint = 64;

}  // namespace

std::vector<NearPair> FindNearPoints(FlatList<PointSpot> spots,
                                     const std::function<bool(uint32_t, uint32_t)>& sameName, size_t maxPairs,
                                     size_t& more) {
  more = 0;
  std::vector<NearPair> pairs;
  if (spots.size() < 2) return pairs;
  // Cells a power of two wide, at least the largest distance asked for: a
  // shift finds a point's cell, and a pair closer than that distance lies in
  // one cell or two that touch.
  int32_t largest = 1;
  for (const PointSpot& spot : spots) largest = std::max(largest, spot.toleranceMilli);
  int shift = 1;  // at least 2 mm: the column and row of a cell and their neighbours then fit 32 bits
  while ((int64_t{1} << shift) < largest) ++shift;
  const auto cellX = [shift](const PointSpot& spot) { return int64_t{spot.place.x} >> shift; };
  const auto cellY = [shift](const PointSpot& spot) { return int64_t{spot.place.y} >> shift; };
  const auto keyOf = [&](const PointSpot& spot) { return CellKey(cellX(spot), cellY(spot)); };
  std::sort(spots.begin(), spots.end(), [&](const PointSpot& a, const PointSpot& b) {
    const uint64_t ka = keyOf(a);
    const uint64_t kb = keyOf(b);
    return ka != kb ? ka < kb : a.id < b.id;
  });
  std::vector<uint8_t> comparisons(spots.size(), 0);
  const auto compare = [&](size_t a, size_t b) {
    if (comparisons[a] >= kComparisonsPerPoint || comparisons[b] >= kComparisonsPerPoint) return;
    ++comparisons[a];
    ++comparisons[b];
    const PointSpot& p = spots[a];
    const PointSpot& q = spots[b];
    const int64_t dx = static_cast<int64_t>(p.place.x) - q.place.x;
    const int64_t dy = static_cast<int64_t>(p.place.y) - q.place.y;
    const int64_t limit = std::max(p.toleranceMilli, q.toleranceMilli);
    if (static_cast<Wide>(dx) * dx + static_cast<Wide>(dy) * dy >= static_cast<Wide>(limit) * limit) return;
    if (sameName(p.id, q.id)) return;
    if (pairs.size() >= maxPairs) {
      ++more;
      return;
    }
    const bool pFirst = p.id < q.id;
    pairs.push_back({std::min(p.id, q.id), std::max(p.id, q.id),
                     std::hypot(static_cast<double>(dx), static_cast<double>(dy)), pFirst ? p.place : q.place,
                     pFirst ? q.place : p.place});
  };
  // The spots of the cell that starts at `begin` end where the key changes.
  const auto cellEnd = [&](size_t begin) {
    const uint64_t key = keyOf(spots[begin]);
    size_t end = begin + 1;
    while (end < spots.size() && keyOf(spots[end]) == key) ++end;
    return end;
  };
  const auto compareCells = [&](size_t a, size_t aEnd, size_t b, size_t bEnd) {
    for (size_t i = a; i < aEnd; ++i) {
      for (size_t j = b; j < bEnd; ++j) compare(i, j);
    }
  };
  // Each cell against itself, the cell above it, and the three of the next
  // column beside it; `nextColumn` walks that column along with the cells.
  size_t nextColumn = 0;
  for (size_t begin = 0, end; begin < spots.size(); begin = end) {
    end = cellEnd(begin);
    const int64_t cx = cellX(spots[begin]);
    const int64_t cy = cellY(spots[begin]);
    for (size_t i = begin; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) compare(i, j);
    }
    if (end < spots.size() && keyOf(spots[end]) == CellKey(cx, cy + 1))
      compareCells(begin, end, end, cellEnd(end));
    const uint64_t from = CellKey(cx + 1, cy - 1);
    const uint64_t to = CellKey(cx + 1, cy + 1);
    while (nextColumn < spots.size() && keyOf(spots[nextColumn]) < from) ++nextColumn;
    for (size_t other = nextColumn, otherEnd; other < spots.size() && keyOf(spots[other]) <= to;
         other = otherEnd) {
      otherEnd = cellEnd(other);
      compareCells(begin, end, other, otherEnd);
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const NearPair& a, const NearPair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  return pairs;
}

}  // namespace velmaran::check

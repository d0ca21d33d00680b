#include "check/near_points.h"

#include <algorithm>
#include <cmath>

#include "check/value_text.h"

namespace velmaran::check {
namespace {

struct Cell {
  int64_t cx;
  int64_t cy;
  size_t begin;
  size_t end;
};

bool CellLess(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax != bx ? ax < bx : ay < by; }

int64_t CellOf(int32_t coordinate, int64_t size) {
  const int64_t value = coordinate;
  return value >= 0 ? value / size : -((-value + size - 1) / size);
}

// Comparisons per point before the rest of its neighbourhood is left alone.
constexpr size_t kComparisonsPerPoint = 64;

}  // namespace

std::vector<NearPair> FindNearPoints(std::span<const PointSpot> given,
                                     const std::function<bool(uint32_t, uint32_t)>& sameName, size_t maxPairs,
                                     size_t& more) {
  more = 0;
  std::vector<NearPair> pairs;
  if (given.size() < 2) return pairs;
  int64_t size = 1;
  for (const PointSpot& spot : given) size = std::max<int64_t>(size, spot.toleranceMilli);
  std::vector<PointSpot> spots(given.begin(), given.end());
  std::sort(spots.begin(), spots.end(), [&](const PointSpot& a, const PointSpot& b) {
    const int64_t ax = CellOf(a.place.x, size);
    const int64_t bx = CellOf(b.place.x, size);
    const int64_t ay = CellOf(a.place.y, size);
    const int64_t by = CellOf(b.place.y, size);
    if (ax != bx || ay != by) return CellLess(ax, ay, bx, by);
    return a.id < b.id;
  });
  std::vector<Cell> cells;
  for (size_t i = 0; i < spots.size(); ++i) {
    const int64_t cx = CellOf(spots[i].place.x, size);
    const int64_t cy = CellOf(spots[i].place.y, size);
    if (cells.empty() || cells.back().cx != cx || cells.back().cy != cy) cells.push_back({cx, cy, i, i});
    cells.back().end = i + 1;
  }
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
    pairs.push_back({std::min(p.id, q.id), std::max(p.id, q.id),
                     std::hypot(static_cast<double>(dx), static_cast<double>(dy))});
  };
  const auto compareCells = [&](const Cell& a, const Cell& b) {
    for (size_t i = a.begin; i < a.end; ++i) {
      for (size_t j = b.begin; j < b.end; ++j) compare(i, j);
    }
  };
  size_t nextRow = 0;  // the first cell of the next column at or after (cx + 1, cy - 1)
  for (size_t c = 0; c < cells.size(); ++c) {
    const Cell& cell = cells[c];
    for (size_t i = cell.begin; i < cell.end; ++i) {
      for (size_t j = i + 1; j < cell.end; ++j) compare(i, j);
    }
    if (c + 1 < cells.size() && cells[c + 1].cx == cell.cx && cells[c + 1].cy == cell.cy + 1)
      compareCells(cell, cells[c + 1]);
    while (nextRow < cells.size() && CellLess(cells[nextRow].cx, cells[nextRow].cy, cell.cx + 1, cell.cy - 1))
      ++nextRow;
    for (size_t n = nextRow; n < cells.size() && cells[n].cx == cell.cx + 1 && cells[n].cy <= cell.cy + 1;
         ++n)
      compareCells(cell, cells[n]);
  }
  std::sort(pairs.begin(), pairs.end(), [](const NearPair& a, const NearPair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  return pairs;
}

}  // namespace velmaran::check

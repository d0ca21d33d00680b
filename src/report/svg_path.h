#pragma once
// Path data of the report's SVG map: short numbers, and outlines whose shared
// edges are drawn once.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmaran::report {

// A value in units of 10^-decimals metres (decimals 0 or 2), with the fewest
// digits: 12345 at 2 decimals gives "123.45", 12300 gives "123".
void AppendUnits(std::string& out, int64_t units, int decimals);

// A number of path data: a blank parts it from a number before it, unless
// its minus sign does.
void AppendPathNumber(std::string& out, int64_t units, int decimals);

// Line segments between points in map units, each drawn once however many
// parcels share it, and chained into polylines ("M x y l dx dy dx dy ...").
// Neighbouring parcels share every inner edge, so this halves what a map of
// all outlines draws.
class EdgeSet {
 public:
  void Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // Writes the path data and empties the set.
  void AppendPathData(std::string& out, int decimals);

 private:
  using Point = uint64_t;  // x in the high half, y in the low half

  static Point Pack(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  }
  static int32_t X(Point point) { return static_cast<int32_t>(static_cast<uint32_t>(point >> 32)); }
  static int32_t Y(Point point) { return static_cast<int32_t>(static_cast<uint32_t>(point)); }

  void Walk(std::string& out, uint32_t from, int decimals);
  // The other end of an edge at the point that is not drawn yet, which is
  // then drawn; false when there is none.
  bool TakeEdgeAt(uint32_t point, uint32_t& other);

  std::vector<std::pair<Point, Point>> edges_;  // each with its smaller end first
  // After sorting, the distinct points by number, and the edges at each.
  std::vector<Point> points_;
  std::vector<uint32_t> firstEnd_;                 // per point: where its edges begin in edgesAt_
  std::vector<uint32_t> nextEnd_;                  // per point: its first edge that may not be drawn yet
  std::vector<uint32_t> edgesAt_;                  // edge numbers grouped by point
  std::vector<std::array<uint32_t, 2>> edgeEnds_;  // per edge: its two points' numbers
  std::vector<bool> drawn_;
};

}  // namespace velmaran::report

#pragma once
// A comb-shaped ring, the shape that makes two simple parcels cross each
// other most often: upright teeth 2 m wide and 2 m apart (thousandths of a
// metre) standing on a bar 1 m deep, 4 corners a tooth and 4 for the bar
// (two on its long side), so that 299 teeth make 1,200 corners.
// Lying, it is turned onto its side and moved half a metre, so that each of
// an upright comb's teeth crosses each of its teeth four times, never at a
// corner: two combs of t teeth cross (2t - 1) * 2t + 2 times.
#include <cstdint>
#include <vector>

namespace velmaran::testing {

struct CombCorner {
  int64_t x;
  int64_t y;
};

inline std::vector<CombCorner> CombRing(int teeth, bool lying) {
  const int64_t length = 4'000 * static_cast<int64_t>(teeth);
  std::vector<CombCorner> ring;
  for (int tooth = 0; tooth < teeth; ++tooth) {
    const int64_t x = 4'000 * static_cast<int64_t>(tooth);
    for (const CombCorner& p :
         {CombCorner{x, 0}, CombCorner{x, length}, CombCorner{x + 2'000, length}, CombCorner{x + 2'000, 0}}) {
      ring.push_back(p);
    }
  }
  ring.push_back({length - 2'000, -1'000});
  ring.push_back({length * 2 / 3, -1'000});
  ring.push_back({length / 3, -1'000});
  ring.push_back({0, -1'000});
  if (lying) {
    for (CombCorner& p : ring) p = {p.y + 500, p.x + 500};
  }
  return ring;
}

}  // namespace velmaran::testing

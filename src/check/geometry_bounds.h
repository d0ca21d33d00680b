#pragma once
// The bounds that keep every geometric judgement of the check to a cost set
// by the size of the data, never by what its shapes are. Two parcels of a
// thousand vertices each whose boundaries cross each other hundreds of
// thousands of times (two interlocking combs) would keep an overlay of
// polygons busy for hours; the exact tests count and locate crossings first
// and leave a pair or a ring that is past these bounds unmeasured, saying so
// in a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velmaran::check {

// The most crossings of two boundaries, or contacts of a boundary with
// itself, for which the area in common or the place Boost.Geometry gives is
// still worked out. Past it the finding names the first crossing as its
// place and says the area was not measured. A real pair of parcels crosses
// a few times at most; the overlay's work grows with the square of the
// crossings, and a few thousand take it well under a second.
inline constexpr size_t kMostCrossings = 4096;

// The work (edge and box tests) one judgement of a ring or of a pair of
// rings may do, by the number of edges it looks at: far more than any real
// figure needs (a judgement walks a ring's runs of edges, and a ring of
// 30,000 vertices against one as large still fits), little enough that a
// heap of crossing edges is given up in a millisecond or so.
constexpr int64_t JudgementWork(size_t edges) { return 64 * static_cast<int64_t>(edges) + 1'000'000; }

// The work the whole overlap check may do by the vertices of all figures:
// past it the check stops looking for overlaps and says where it stopped.
constexpr int64_t OverlapCheckWork(size_t vertices) {
  return 2'000 * static_cast<int64_t>(vertices) + 100'000'000;
}

// Work left to a judgement, spent step by step; once spent, every further
// Spend is refused.
class WorkBudget {
 public:
  explicit WorkBudget(int64_t steps) : left_(std::max<int64_t>(steps, 0)), given_(left_) {}
  // False once the work is used up.
  bool Spend(int64_t steps) {
    left_ -= steps;
    return left_ >= 0;
  }
  bool Spent() const { return left_ < 0; }
  int64_t Left() const { return std::max<int64_t>(left_, 0); }
  int64_t Used() const { return given_ - Left(); }

 private:
  int64_t left_;
  int64_t given_;
};

}  // namespace velmaran::check

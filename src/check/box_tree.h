#pragma once
// An R-tree of boxes in thousandths, each with the place of what it bounds in
// a table (a figure, a sheet): how the check finds what a box meets. Boost's
// R-tree stays behind this header.
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cstdint>
#include <utility>
#include <vector>

#include "check/exact_geometry.h"

namespace velmaran::check {

class BoxTree {
 public:
  // Every box at once, with its place: a tree filled in one go is packed,
  // and faster to query than one filled entry by entry.
  void Add(const Box& box, uint32_t place) { entries_.emplace_back(ToIndexBox(box), place); }
  void Build() {
    tree_ = Tree(entries_.begin(), entries_.end());
    entries_ = {};
  }
  bool Empty() const { return tree_.empty() && entries_.empty(); }

  // Whether any box shares at least a point with the box given.
  bool MeetsAny(const Box& box) const {
    return tree_.qbegin(boost::geometry::index::intersects(ToIndexBox(box))) != tree_.qend();
  }

  // Calls found(place) for each box that shares at least a point with the box given.
  template <class Found>
  void ForEachMeeting(const Box& box, Found&& found) const {
    tree_.query(boost::geometry::index::intersects(ToIndexBox(box)),
                boost::make_function_output_iterator([&](const Entry& entry) { found(entry.second); }));
  }

 private:
  using IndexPoint = boost::geometry::model::point<int32_t, 2, boost::geometry::cs::cartesian>;
  using IndexBox = boost::geometry::model::box<IndexPoint>;
  using Entry = std::pair<IndexBox, uint32_t>;
  using Tree = boost::geometry::index::rtree<Entry, boost::geometry::index::rstar<16>>;

  static IndexBox ToIndexBox(const Box& box) { return {{box.minX, box.minY}, {box.maxX, box.maxY}}; }

  std::vector<Entry> entries_;  // until Build
  Tree tree_;
};

}  // namespace velmaran::check

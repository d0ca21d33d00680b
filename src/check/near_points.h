#pragma once
// Differently named boundary points closer to each other than the mean error
// of their survey allows: most often one corner given two names, which
// splits the network there. A grid of cells at least as wide as the largest
// distance asked for finds the candidates; the distance is compared exactly; the work
// is bounded per point, so points heaped on one place cannot stall it.
#include <cstdint>
#include <functional>
#include <vector>

#include "check/finding.h"
#include "check/flat_list.h"

namespace velmaran::check {

struct PointSpot {
  MapPoint place;
  int32_t toleranceMilli = 20;  // closer than this to another is one place
  uint32_t id = 0;              // the caller's
};

struct NearPair {
  uint32_t first = 0;  // ids; first < second in the order of the spots given
  uint32_t second = 0;
  double distanceMilli = 0;
  MapPoint firstPlace;  // of the point of each id
  MapPoint secondPlace;
};

// Pairs closer than the larger tolerance of the two, whose names differ
// (sameName tells by ids); at most maxPairs, `more` counts the rest.
std::vector<NearPair> FindNearPoints(FlatList<PointSpot> spots,
                                     const std::function<bool(uint32_t, uint32_t)>& sameName, size_t maxPairs,
                                     size_t& more);

}  // namespace velmaran::check

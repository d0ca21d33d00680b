#pragma once
// The parcels as one network: neighbours share their boundary points and
// edges exactly, so every edge inside the district is an edge of two figures,
// run in opposite directions. The edges that are not paired close into
// rings: the district's outer boundary, and wherever the network is broken,
// a hole no figure covers (a gap) or a sliver along a vertex that one figure
// has and its neighbour lacks (a vertex on the neighbour's edge). Everything
// here is integer thousandths, and decided exactly; the work grows with the
// number of edges times its logarithm, whatever the data.
#include <cstdint>
#include <span>
#include <vector>

#include "check/finding.h"
#include "check/value_text.h"

namespace velmaran::check {

struct NetworkFigure {
  std::span<const MapPoint> ring;  // no point repeated next to itself, last joined to first
  bool counterClockwise = true;
  int32_t toleranceMilli = 20;  // how far a vertex may lie off an edge and still be on it
};

struct NetworkRules {
  int32_t shortEdgeMilli = 10;  // edges shorter than this
  size_t maxFaults = 100000;    // of each kind kept; the rest are counted
  // Twice the area above which a gap beyond maxFaults is counted as large.
  Wide largeGapTwiceMicro = 200'000'000;
};

struct NetworkGap {
  MapPoint where;                // inside the hole
  Wide twiceAreaMicro = 0;       // twice its area, square millimetres
  std::vector<uint32_t> around;  // the figures whose edges bound it, by index, ascending
};

struct NetworkVertexOnEdge {
  uint32_t vertexFigure = 0;  // has the vertex
  uint32_t edgeFigure = 0;    // has the edge, and not the vertex
  MapPoint vertex;
  MapPoint edgeFrom;
  MapPoint edgeTo;
  double distanceMilli = 0;
};

struct NetworkShortEdge {
  uint32_t figure = 0;  // the first figure with the edge
  MapPoint from;
  MapPoint to;
  double lengthMilli = 0;
};

struct NetworkFaults {
  std::vector<NetworkGap> gaps;
  std::vector<NetworkVertexOnEdge> verticesOnEdges;
  std::vector<NetworkShortEdge> shortEdges;
  // Faults beyond maxFaults, counted only.
  size_t moreGaps = 0;
  size_t moreLargeGaps = 0;  // of them, larger than largeGapTwiceMicro
  size_t moreVerticesOnEdges = 0;
  size_t moreShortEdges = 0;
};

NetworkFaults FindNetworkFaults(std::span<const NetworkFigure> figures, const NetworkRules& rules);

}  // namespace velmaran::check

// The checks of the parcels as one network, wired to the tables: gaps,
// vertices on a neighbour's edge, short edges, points given two names, and
// figures outside the map sheets or in a sheet their parcel does not name.
#include <algorithm>
#include <string_view>

#include "check/box_tree.h"
#include "check/figure_table.h"
#include "check/near_points.h"
#include "check/parcel_network.h"

namespace velmaran::check {
namespace {

// The survey X is the map's y and the survey Y is its x, so the two are printed crosswise.
std::string PlaceText(const MapPoint& place) {
  return "X=" + MilliText(place.y) + " Y=" + MilliText(place.x);
}

// Millimetres as metres to three places: 1234 gives "1.234".
std::string MetresText(double milli) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", milli / 1000);
  return text;
}

// Sheets a figure meets that are weighed one by one for each of its vertices.
constexpr size_t kFewSheets = 8;

// The bounds are inclusive, so a vertex on a frame's border counts as inside it.
bool Holds(const Box& box, const MapPoint& p) {
  return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

// If one frame holds a figure's whole envelope, every vertex is inside it, and the
// vertex-by-vertex count is skipped.
bool HoldsBox(const Box& outer, const Box& inner) {
  return inner.minX >= outer.minX && inner.maxX <= outer.maxX && inner.minY >= outer.minY &&
         inner.maxY <= outer.maxY;
}

// Turns the faults found on the network into findings, one kind after another. After each kind,
// CountOnly is called once for every fault past the limit, so the totals stay whole while only the
// first faults are spelled out.
void ReportNetwork(const FigureTable& table, const FigureNetwork& network, const CheckRules& rules,
                   FindingSink& sink) {
  const NetworkFaults& faults = network.faults;
  // Network indices count only the shaped figures; figureOf maps each one back to its place in the
  // table.
  const auto figureAt = [&](uint32_t networkIndex) -> const Figure& {
    return table.figures[network.figureOf[networkIndex]];
  };

  for (const NetworkGap& gap : faults.gaps) {
    const Figure& first = figureAt(gap.around.front());
    // twiceAreaMicro is twice the area in square millimetres, so the limit is doubled rather than
    // the area halved. Example: with gapInfoMicro 1,000,000 (1 ㎡), a gap of twice-area 3,000,000
    // (1.5 ㎡) is Info and a smaller one is a Warning.
    const Severity severity =
        gap.twiceAreaMicro > 2 * static_cast<Wide>(rules.gapInfoMicro) ? Severity::Info : Severity::Warning;
    sink.Report(table.File(), first.line, "gap", severity, [&](Finding& finding) {
      finding.parcel = table.keyTexts.Key(first.key);
      finding.position = gap.where;
      std::string around;
      // At most eight neighbours are named. With 11 around, the text gives eight keys and then "ほか
      // 3 筆".
      constexpr size_t kNamed = 8;
      for (size_t i = 0; i < gap.around.size() && i < kNamed; ++i) {
        if (i > 0) around += sink.Text("、");
        around += table.keyTexts.Text(figureAt(gap.around[i]).key);
      }
      if (gap.around.size() > kNamed)
        around +=
            sink.Format(" ほか {} 筆", {IntText(static_cast<int64_t>(gap.around.size() - kNamed))}).Bytes();
      finding.message =
          sink.Format("筆 {} に囲まれて、どの図形にも覆われない {} ㎡ の隙間があります",
                      {around, SquareMetresText(static_cast<double>(gap.twiceAreaMicro) / 2e6)});
    });
  }
  // The first moreLargeGaps of the uncounted gaps are tallied as Info, the rest as Warning,
  // matching the split of the reported gaps.
  for (size_t i = 0; i < faults.moreGaps; ++i)
    sink.CountOnly("gap", i < faults.moreLargeGaps ? Severity::Info : Severity::Warning);

  for (const NetworkVertexOnEdge& fault : faults.verticesOnEdges) {
    const Figure& own = figureAt(fault.vertexFigure);
    const Figure& other = figureAt(fault.edgeFigure);
    sink.Report(table.File(), own.line, "vertex-on-edge", Severity::Warning, [&](Finding& finding) {
      finding.parcel = table.keyTexts.Key(own.key);
      finding.position = fault.vertex;
      // The other figure's key is quoted twice: once as the owner of the edge, and again as the
      // figure lacking the vertex.
      finding.message = sink.Format(
          "図形 {} の頂点 {} が図形 {}（{} 行目）の辺（{} から {}）から {} m の所にありますが、図形 {} "
          "はこの頂点を持ちません",
          {table.keyTexts.Text(own.key), PlaceText(fault.vertex), table.keyTexts.Text(other.key),
           IntText(other.line), PlaceText(fault.edgeFrom), PlaceText(fault.edgeTo),
           MetresText(fault.distanceMilli), table.keyTexts.Text(other.key)});
    });
  }
  for (size_t i = 0; i < faults.moreVerticesOnEdges; ++i) sink.CountOnly("vertex-on-edge", Severity::Warning);

  for (const NetworkShortEdge& edge : faults.shortEdges) {
    const Figure& figure = figureAt(edge.figure);
    sink.Report(table.File(), figure.line, "short-edge", Severity::Warning, [&](Finding& finding) {
      finding.parcel = table.keyTexts.Key(figure.key);
      finding.position = edge.from;
      finding.message = sink.Format("図形 {} の辺（{} から {}）の長さが {} m しかありません",
                                    {table.keyTexts.Text(figure.key), PlaceText(edge.from),
                                     PlaceText(edge.to), MetresText(edge.lengthMilli)});
    });
  }
  // Short edges past the limit are only counted, like the other kinds.
  for (size_t i = 0; i < faults.moreShortEdges; ++i) sink.CountOnly("short-edge", Severity::Warning);
}

}  // namespace

// Without a point table the result is empty and more stays 0. Points that share a name are never
// paired, however close they are.
NearPoints NearPointsOf(const PointTable& points, const CheckRules& rules, size_t maxPairs) {
  NearPoints near;
  if (!points.Present()) return near;
  near.pairs = FindNearPoints(
      points.Spots(rules),
      [&](uint32_t a, uint32_t b) { return points.NameOfSpot(a) == points.NameOfSpot(b); }, maxPairs,
      near.more);
  return near;
}

void ReportNearPoints(const PointTable& points, const NearPoints& near, FindingSink& sink) {
  if (!points.Present()) return;
  const std::vector<NearPair>& pairs = near.pairs;
  // In the order of the file.
  std::vector<std::pair<int64_t, const NearPair*>> ordered;
  ordered.reserve(pairs.size());
  for (const NearPair& pair : pairs) {
    const int64_t a = points.LineOfSpot(pair.first);
    const int64_t b = points.LineOfSpot(pair.second);
    ordered.emplace_back(std::min(a, b), &pair);
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, pair] : ordered) {
    // The point on the earlier line is the one the finding names first, and its place is the one
    // given.
    const bool firstIsEarlier = points.LineOfSpot(pair->first) == line;
    const uint32_t own = firstIsEarlier ? pair->first : pair->second;
    const uint32_t other = firstIsEarlier ? pair->second : pair->first;
    sink.Report(points.File(), line, "near-point", Severity::Warning, [&](Finding& finding) {
      finding.pointName = points.NameOfSpot(own);
      finding.position = firstIsEarlier ? pair->firstPlace : pair->secondPlace;
      finding.message = sink.Format("筆界点 {} と筆界点 {}（{} 行目）が {} m しか離れていません",
                                    {Excerpt(points.NameOfSpot(own)), Excerpt(points.NameOfSpot(other)),
                                     IntText(points.LineOfSpot(other)), MetresText(pair->distanceMilli)});
    });
  }
  for (size_t i = 0; i < near.more; ++i) sink.CountOnly("near-point", Severity::Warning);
}

namespace {

// For each shaped figure, first tests whether it lies within the sheet frames. If any vertex falls
// outside every frame, it reports that and moves on. Otherwise the figure's place must fall in a
// sheet that its parcel names.
void ReportSheets(const FigureTable& table, const ParcelTable& parcels, const SheetList& sheets,
                  FindingSink& sink) {
  if (!sheets.Present() || !table.Present()) return;
  BoxTree tree;
  for (uint32_t index = 0; index < sheets.Count(); ++index) {
    // Sheets without a frame never enter the tree, so every index in meeting has a frame, as the
    // FrameAt dereferences below require.
    if (const auto& frame = sheets.FrameAt(index)) tree.Add(*frame, index);
  }
  if (tree.Empty()) return;
  tree.Build();
  std::vector<uint32_t> meeting;
  std::vector<std::string_view> namedNumbers;  // of the figure's parcel, sorted
  for (const Figure& figure : table.figures) {
    if (!figure.Is(Figure::kShaped)) continue;
    const Box& envelope = figure.envelope;
    meeting.clear();
    tree.ForEachMeeting(envelope, [&](uint32_t sheet) { meeting.push_back(sheet); });
    // Sorted by index, so the first sheet that holds the place is the one with the lowest index.
    std::sort(meeting.begin(), meeting.end());
    bool inOne = false;
    for (uint32_t sheet : meeting) inOne = inOne || HoldsBox(*sheets.FrameAt(sheet), envelope);
    if (!inOne) {
      size_t outside = 0;
      const std::span<const MapPoint> ring = table.Ring(figure);
      for (const MapPoint& vertex : ring) {
        bool held = false;
        // A vertex may lie in the union of several frames without any single frame holding the
        // envelope, so each vertex is tested on its own.
        if (meeting.size() <= kFewSheets) {
          for (uint32_t sheet : meeting) held = held || Holds(*sheets.FrameAt(sheet), vertex);
        } else {
          // A figure over many sheets: each vertex asks the tree, which answers in their logarithm.
          held = tree.MeetsAny(Box{vertex.x, vertex.y, vertex.x, vertex.y});
        }
        outside += !held;
      }
      if (outside > 0) {
        sink.Report(table.File(), figure.line, "outside-sheets", Severity::Warning, [&](Finding& finding) {
          finding.parcel = table.keyTexts.Key(figure.key);
          finding.position = table.PlaceOf(figure);
          finding.message =
              sink.Format("図形 {} の頂点 {} 点のうち {} 点が、地図番号ファイルのどの図郭にも入りません",
                          {table.keyTexts.Text(figure.key), IntText(static_cast<int64_t>(ring.size())),
                           IntText(static_cast<int64_t>(outside))});
        });
        continue;
      }
    }
    // A figure with parcel 0 has no parcel to name sheets, so the sheet-name test is skipped.
    if (figure.parcel == 0) continue;
    // The sheet the figure's inside lies in must be one its parcel names.
    const std::optional<MapPoint> place = table.PlaceOf(figure);
    if (!place) continue;
    namedNumbers.clear();
    for (uint32_t each : parcels.SheetsOf(figure.parcel)) namedNumbers.push_back(sheets.NumberAt(each));
    // Sorted so that each sheet number holding the place can be found by binary search.
    std::sort(namedNumbers.begin(), namedNumbers.end());
    bool anyHolds = false;
    bool namedHolds = false;
    std::string holding;
    for (uint32_t sheet : meeting) {
      if (!Holds(*sheets.FrameAt(sheet), *place)) continue;
      // Keeps the number of the first holding sheet, which the finding quotes.
      if (!anyHolds) holding = sheets.NumberAt(sheet);
      anyHolds = true;
      if (std::binary_search(namedNumbers.begin(), namedNumbers.end(),
                             std::string_view(sheets.NumberAt(sheet)))) {
        namedHolds = true;
        break;
      }
    }
    // A place in no frame, or in a frame the parcel names, gives no finding. A mismatch is filed
    // at the parcel's line in the parcel file.
    if (!anyHolds || namedHolds) continue;
    const ParcelTable::Facts& facts = parcels.At(figure.parcel);
    sink.Report(parcels.File(), facts.line, "sheet-mismatch", Severity::Info, [&](Finding& finding) {
      finding.parcel = parcels.KeyOf(figure.parcel);
      finding.position = place;
      finding.message =
          sink.Format("筆 {} の図形は図郭「{}」の中にありますが、筆の地図番号にこの図郭がありません",
                      {parcels.KeyTextOf(figure.parcel), Excerpt(holding)});
    });
  }
}

}  // namespace

// Builds the network from the shaped figures only. Each one brings its ring, its orientation and a
// near-point distance set by its parcel's precision class. figureOf grows in step with network, so
// index i in one matches index i in the other.
FigureNetwork FindFigureNetwork(const FigureTable& table, const ParcelTable& parcels, const CheckRules& rules,
                                size_t maxFaults) {
  FigureNetwork found;
  if (!table.Present()) return found;
  std::vector<NetworkFigure> network;
  for (uint32_t index = 0; index < table.figures.size(); ++index) {
    const Figure& figure = table.figures[index];
    if (!figure.Is(Figure::kShaped)) continue;
    // A figure with no parcel gets precision class 0.
    const int32_t precision = figure.parcel != 0 ? parcels.At(figure.parcel).precisionClass : 0;
    network.push_back(
        {table.Ring(figure), figure.Is(Figure::kCounterClockwise), rules.NearPointMilli(precision)});
    found.figureOf.push_back(index);
  }
  NetworkRules networkRules;
  networkRules.shortEdgeMilli = rules.shortEdgeMilli;
  networkRules.maxFaults = maxFaults;
  // Doubled to compare with twice-areas, like the Info test in ReportNetwork.
  networkRules.largeGapTwiceMicro = 2 * static_cast<Wide>(rules.gapInfoMicro);
  found.faults = FindNetworkFaults(network, networkRules);
  return found;
}

// The network must come from FindFigureNetwork run on this same table, since its figureOf indexes
// into it. The sheet check runs whether or not figures are present and returns early by itself.
void CheckNetwork(const FigureTable& figures, const ParcelTable& parcels, const SheetList& sheets,
                  const FigureNetwork& network, const CheckRules& rules, FindingSink& sink) {
  if (figures.Present()) ReportNetwork(figures, network, rules, sink);
  ReportSheets(figures, parcels, sheets, sink);
}

}  // namespace velmaran::check

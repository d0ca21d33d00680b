// Pairs of figures whose interiors overlap: an R-tree over the envelopes of
// the shaped figures gives the candidates, the exact test settles the many
// neighbours that only share points and edges, and Boost.Geometry measures
// the common area of the rest.
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <utility>

#include "check/boost_shapes.h"
#include "check/figure_table.h"

namespace velmaran::check {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using IndexPoint = bg::model::point<int32_t, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;
using Entry = std::pair<IndexBox, uint32_t>;

constexpr double kLeastOverlap = 10'000;  // 0.01 ㎡ in square millimetres

IndexBox ToIndexBox(const Box& box) { return {{box.minX, box.minY}, {box.maxX, box.maxY}}; }

}  // namespace

void CheckOverlaps(const FigureTable& table, FindingSink& sink) {
  std::vector<Entry> entries;
  for (uint32_t index = 0; index < table.figures.size(); ++index) {
    const Figure& figure = table.figures[index];
    if (figure.Is(Figure::kShaped)) entries.emplace_back(ToIndexBox(figure.envelope), index);
  }
  const bgi::rtree<Entry, bgi::rstar<16>> tree(entries.begin(), entries.end());
  entries.clear();
  entries.shrink_to_fit();

  std::vector<uint32_t> candidates;
  for (uint32_t index = 0; index < table.figures.size(); ++index) {
    const Figure& figure = table.figures[index];
    if (!figure.Is(Figure::kShaped)) continue;
    candidates.clear();
    tree.query(bgi::intersects(ToIndexBox(figure.envelope)),
               boost::make_function_output_iterator([&](const Entry& entry) {
                 if (entry.second > index) candidates.push_back(entry.second);
               }));
    // In file order, so that the findings come out the same every time.
    std::sort(candidates.begin(), candidates.end());
    const RingView view = table.View(figure);
    for (uint32_t other : candidates) {
      const Figure& second = table.figures[other];
      const RingView otherView = table.View(second);
      if (InteriorsCertainlyApart(view, otherView)) continue;
      const std::optional<CommonArea> common =
          MeasureCommonArea(view.points, view.counterClockwise, otherView.points, otherView.counterClockwise);
      if (!common || common->squareMillimetres <= kLeastOverlap) continue;
      sink.Report(table.File(), figure.line, "overlap", Severity::Error, [&](Finding& finding) {
        finding.parcel = table.keyTexts.Key(figure.key);
        finding.position = common->where;
        finding.message =
            sink.Format("筆 {} と筆 {}（{} 行目）が {} ㎡ 重なっています",
                        {table.keyTexts.Text(figure.key), table.keyTexts.Text(second.key),
                         IntText(second.line), SquareMetresText(common->squareMillimetres / 1e6)});
      });
    }
  }
}

}  // namespace velmaran::check

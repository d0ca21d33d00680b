// Pairs of figures whose interiors overlap: an R-tree over the envelopes of
// the shaped figures gives the candidates, the exact test settles the many
// neighbours that only share points and edges and counts the crossings of
// the rest, and Boost.Geometry measures the common area of those that cross
// no more than kMostCrossings times (check/geometry_bounds.h).
#include <algorithm>
#include <memory>
#include <utility>

#include "check/boost_shapes.h"
#include "check/box_tree.h"
#include "check/figure_table.h"
#include "check/geometry_bounds.h"
#include "toolkit/interruption.h"

namespace velmaran::check {
namespace {

constexpr double kLeastOverlap = 10'000;  // 0.01 ㎡ in square millimetres

// Pairs of figures whose envelopes meet, to look at in all, and pairs to
// measure with Boost. A district has a few of the first per figure and few of
// the second; figures heaped on one place (broken data) would make millions,
// and the check must come to an end.
size_t PairBudget(size_t figures) { return 200 * figures + 1'000'000; }
size_t MeasureBudget(size_t figures) { return figures + 10'000; }

}  // namespace

void CheckOverlaps(const FigureTable& table, FindingSink& sink) {
  BoxTree tree;
  for (uint32_t index = 0; index < table.figures.size(); ++index) {
    const Figure& figure = table.figures[index];
    if (figure.Is(Figure::kShaped)) tree.Add(figure.envelope, index);
  }
  tree.Build();

  std::vector<uint32_t> candidates;
  size_t pairsLeft = PairBudget(table.figures.size());
  size_t measuresLeft = MeasureBudget(table.figures.size());
  WorkBudget work(OverlapCheckWork(table.vertices.size()));
  const auto giveUp = [&](const Figure& figure) {
    sink.Report(table.File(), figure.line, "overlap", Severity::Warning, [&](Finding& finding) {
      finding.parcel = table.keyTexts.Key(figure.key);
      finding.message = sink.Format(
          "重なりを調べる図形の組が多すぎるため、この図形から後は重なりを調べていません（図形が一か所に集まって"
          "います）",
          {});
    });
  };
  for (uint32_t index = 0; index < table.figures.size(); ++index) {
    const Figure& figure = table.figures[index];
    if (!figure.Is(Figure::kShaped)) continue;
    toolkit::StopIfInterrupted();
    candidates.clear();
    tree.ForEachMeeting(figure.envelope, [&](uint32_t other) {
      if (other > index) candidates.push_back(other);
    });
    if (candidates.size() > pairsLeft) return giveUp(figure);
    pairsLeft -= candidates.size();
    // In file order, so that the findings come out the same every time.
    std::sort(candidates.begin(), candidates.end());
    const RingView view = table.View(figure);
    for (uint32_t other : candidates) {
      const Figure& second = table.figures[other];
      const RingView otherView = table.View(second);
      WorkBudget pairWork(std::min(JudgementWork(view.Edges() + otherView.Edges()), work.Left()));
      const PairLook look = LookAtPair(view, otherView, pairWork);
      work.Spend(pairWork.Used());
      if (look.verdict == PairVerdict::Apart) continue;
      // A pair left unjudged because the whole check's work ran out: no more pairs.
      if (look.verdict == PairVerdict::Unjudged && work.Left() == 0) return giveUp(figure);
      const auto report = [&](Severity severity, std::optional<MapPoint> where, toolkit::UserText message) {
        sink.Report(table.File(), figure.line, "overlap", severity, [&](Finding& finding) {
          finding.parcel = table.keyTexts.Key(figure.key);
          finding.position = where;
          finding.message = std::move(message);
          // The second parcel of the pair, for the correction request and the report's map.
          auto details = std::make_shared<FindingDetails>();
          details->otherParcel = table.keyTexts.Key(second.key);
          finding.details = std::move(details);
        });
      };
      const std::string first = table.keyTexts.Text(figure.key);
      const std::string then = table.keyTexts.Text(second.key);
      if (look.verdict == PairVerdict::Overlap) {
        // Boundaries that cross do overlap; how much is left unmeasured past the bound.
        const toolkit::UserText message =
            look.crossings.PastLimit(kMostCrossings)
                ? sink.Format(
                      "筆 {} と筆 {}（{} 行目）が重なっています（境界が {} 回を超えて交わるため、重なりの"
                      "面積は測っていません）",
                      {first, then, IntText(second.line), IntText(static_cast<int64_t>(kMostCrossings))})
                : sink.Format(
                      "筆 {} と筆 {}（{} 行目）が重なっています（形が複雑なため、重なりの面積は測って"
                      "いません）",
                      {first, then, IntText(second.line)});
        report(Severity::Error, look.crossings.first, message);
        continue;
      }
      if (look.verdict == PairVerdict::Unjudged) {
        report(Severity::Warning, table.PlaceOf(figure),
               sink.Format("筆 {} と筆 {}（{} 行目）は形が複雑なため、重なりを調べきれていません",
                           {first, then, IntText(second.line)}));
        continue;
      }
      if (measuresLeft-- == 0) return giveUp(figure);
      const std::optional<CommonArea> common =
          MeasureCommonArea(view.points, view.counterClockwise, otherView.points, otherView.counterClockwise);
      if (!common || common->squareMillimetres <= kLeastOverlap) continue;
      report(Severity::Error, common->where,
             sink.Format(
                 "筆 {} と筆 {}（{} 行目）が {} ㎡ 重なっています",
                 {first, then, IntText(second.line), SquareMetresText(common->squareMillimetres / 1e6)}));
    }
  }
}

}  // namespace velmaran::check

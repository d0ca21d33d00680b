// The shape checks of the figures: too few corners, a boundary that crosses
// or touches itself, and a 地積 that differs from the figure's area. The
// exact test counts a ring's contacts with itself; Boost.Geometry names the
// place of a fault only within the bounds of check/geometry_bounds.h.
#include <algorithm>

#include "check/area_tolerance.h"
#include "check/boost_shapes.h"
#include "check/figure_table.h"
#include "check/geometry_bounds.h"
#include "check/registered_area.h"
#include "codes/code_lists.h"
#include "toolkit/interruption.h"

namespace velmaran::check {
namespace {

bool Same(const MapPoint& a, const MapPoint& b) { return a.x == b.x && a.y == b.y; }

// Drops each point that repeats the one before it (the last one counting as
// before the first); gives how many are kept at the front of the ring.
size_t DropRepeats(std::span<MapPoint> ring) {
  // Compacts in place: the write position never passes the read position, so each point is read
  // before it can be overwritten. Example: A A B C A becomes A B C A, kept 4, and then the last A
  // equals the first, giving 3. A ring of one repeated point keeps 1, and an empty ring gives 0.
  size_t kept = 0;
  for (const MapPoint& p : ring) {
    if (kept == 0 || !Same(ring[kept - 1], p)) ring[kept++] = p;
  }
  while (kept > 1 && Same(ring[kept - 1], ring[0])) --kept;
  return kept;
}

// True when every point of the ring lies on the line through its first two.
bool OnOneLine(std::span<const MapPoint> ring) {
  // Needs at least two points, and the first two must differ, which `DropRepeats` run beforehand
  // ensures. Each point is tested by the cross product of b−a and c−a. The differences are taken
  // in 64 bits and the products in `Wide`, so large coordinates do not overflow.
  const MapPoint& a = ring[0];
  const MapPoint& b = ring[1];
  for (const MapPoint& c : ring) {
    if (static_cast<Wide>(b.x - static_cast<int64_t>(a.x)) * (c.y - static_cast<int64_t>(a.y)) !=
        static_cast<Wide>(b.y - static_cast<int64_t>(a.y)) * (c.x - static_cast<int64_t>(a.x))) {
      return false;
    }
  }
  return true;
}

// The different points of a ring, counted up to three.
int FewPoints(std::span<const MapPoint> ring) {
  // Counts distinct points anywhere in the ring, not only neighbours: A B A B gives 2. It stops
  // looking once three are found.
  MapPoint seen[3];
  int count = 0;
  for (const MapPoint& p : ring) {
    if (count == 3) break;
    if (std::none_of(seen, seen + count, [&](const MapPoint& q) { return Same(p, q); })) seen[count++] = p;
  }
  return count;
}

// Areas are in millionths of a square metre, since coordinates are in millimetres; halving the
// doubled area drops an odd half square millimetre.
void ReportAreaMismatch(const FigureTable& table, const Figure& figure, const ParcelTable& parcels,
                        Wide twiceArea, std::vector<AreaDifference>& differences, FindingSink& sink) {
  const ParcelTable::Facts& facts = parcels.At(figure.parcel);
  // Without a registered area there is nothing to compare.
  if (!facts.hasArea) return;
  const RegistrationArea computed = AreaAsRegistered(twiceArea, facts.landCategory);
  // The sign only gives the ring's direction; the size is compared.
  const Wide twice = twiceArea < 0 ? -twiceArea : twiceArea;
  AreaFacts judged;
  judged.mappingMethod = facts.mappingMethod;
  judged.precisionClass = facts.precisionClass;
  judged.registeredMicro = facts.areaMicro;
  judged.registeredExact = facts.areaExact;
  judged.computedMicro = computed.micro;
  judged.figureMicro = twice / 2;
  const AreaVerdict verdict = JudgeArea(judged);
  if (!verdict.report) return;
  // Registered minus computed, collected only for reported mismatches so that `ReportAreaPattern`
  // judges those alone.
  const Wide signedDifference = facts.areaMicro - computed.micro;
  differences.push_back({signedDifference, computed.hundredths});
  sink.Report(parcels.File(), facts.line, "area-mismatch", verdict.severity, [&](Finding& finding) {
    finding.parcel = parcels.KeyOf(figure.parcel);
    finding.position = table.PlaceOf(figure);
    const int places = computed.hundredths ? 2 : 0;
    const Wide difference = signedDifference < 0 ? -signedDifference : signedDifference;
    finding.message = sink.Format(
        "地積 {} ㎡ と計算面積 {} ㎡ が {} ㎡ 違います（図形は {} 行目、座標からの面積 {} ㎡ の {} 未満を切り捨て）",
        {MicroTextShort(facts.areaMicro, 0), MicroText(computed.micro, places),
         MicroTextShort(difference, places), IntText(figure.line), MicroText(twice / 2, 4),
         sink.Text(computed.hundredths ? "0.01 ㎡" : "1 ㎡")});
    // A tolerance is appended only when `JudgeArea` gave one; otherwise a note is added only when
    // it flagged the tolerance as unknown.
    if (verdict.toleranceMicro) {
      finding.message += sink.Format(
          verdict.severity == Severity::Error ? "。図解法の筆で、公差 {} ㎡（精度区分 {}）を超えています"
                                              : "。図解法の筆で、公差 {} ㎡（精度区分 {}）の内です",
          {MicroText(*verdict.toleranceMicro, 2), codes::PrecisionClass(facts.precisionClass)});
    } else if (verdict.toleranceUnknown) {
      finding.message += sink.Format("。図解法の筆ですが、精度区分「{}」では公差を判定できません",
                                     {IntText(facts.precisionClass)});
    }
    // The same figures as numbers, for the columns of a correction request.
    auto details = std::make_shared<FindingDetails>();
    // 0.01 ㎡ is 10000 millionths, and integer division truncates toward zero: 123456789 becomes
    // 12345, shown as 123.45.
    constexpr Wide kMicroPerHundredth = 10000;
    details->registeredArea = Decimal{static_cast<int64_t>(facts.areaMicro / kMicroPerHundredth), 2};
    details->computedArea = Decimal{static_cast<int64_t>(computed.micro / kMicroPerHundredth), 2};
    details->areaDifference = Decimal{static_cast<int64_t>(signedDifference / kMicroPerHundredth), 2};
    if (verdict.toleranceMicro)
      details->tolerance = Decimal{static_cast<int64_t>(*verdict.toleranceMicro / kMicroPerHundredth), 2};
    finding.details = std::move(details);
  });
}

// One finding when most differences of the district are one and the same:
// a habit of whoever computed the areas rather than faults of single parcels.
void ReportAreaPattern(std::span<const AreaDifference> differences, const ParcelTable& parcels,
                       FindingSink& sink) {
  // Nothing is reported unless `CommonAreaDifference` finds a shared difference.
  const std::optional<AreaPattern> pattern = CommonAreaDifference(differences);
  if (!pattern) return;
  sink.Report(parcels.File(), 0, "area-pattern", Severity::Warning, [&](Finding& finding) {
    const Wide step = pattern->difference.micro;
    // Positive steps get an explicit plus sign so that the direction of the habit shows.
    const std::string signedStep =
        (step > 0 ? "+" : "") + MicroTextShort(step, pattern->difference.hundredths ? 2 : 0);
    finding.message = sink.Format(
        "地積と計算面積の不一致 {} 件のうち {} 件は、差がどれも {} ㎡（{} 単位の筆）です",
        {IntText(static_cast<int64_t>(pattern->of)), IntText(static_cast<int64_t>(pattern->sharing)),
         signedStep, sink.Text(pattern->difference.hundredths ? "0.01 ㎡" : "1 ㎡")});
    if (pattern->roundedInsteadOfCut)
      finding.message += sink.Format("。面積を切り捨てずに四捨五入したようです", {});
  });
}

}  // namespace

// Must run before the overlap check and before `PlaceOf` places figures at centroids: it sets
// `kShaped`, the orientation flag, the envelope and the run boxes those rely on. It also rewrites
// vertex ranges in place and shrinks `figure.count`.
void CheckShapes(FigureTable& table, const ParcelTable& parcels, FindingSink& sink) {
  std::vector<AreaDifference> differences;
  for (Figure& figure : table.figures) {
    toolkit::StopIfInterrupted();
    if (figure.Is(Figure::kNotAFigure)) continue;
    const std::span<MapPoint> stored = table.vertices.Span().subspan(figure.first, figure.count);
    // Repeated points are squeezed to the front of the figure's own range; the slots freed at its
    // end stay unused.
    figure.count = static_cast<uint32_t>(DropRepeats(stored));
    const std::span<const MapPoint> ring = table.Ring(figure);
    const bool complete = figure.Is(Figure::kComplete);
    // An incomplete figure is missing some points, so its corners are counted from the distinct
    // vertex names noted while reading.
    const int points = complete ? FewPoints(ring) : figure.distinctNames;
    const auto reportFewCorners = [&](std::string_view utf8Template,
                                      std::initializer_list<std::string_view> values) {
      sink.Report(table.File(), figure.line, "too-few-corners", Severity::Error, [&](Finding& finding) {
        finding.parcel = table.keyTexts.Key(figure.key);
        finding.position = table.PlaceOf(figure);
        finding.message = sink.Format(utf8Template, values);
      });
    };
    if (points < 3) {
      reportFewCorners("図形 {} の異なる頂点が {} 点しかありません",
                       {table.keyTexts.Text(figure.key), IntText(points)});
      continue;
    }
    // Incomplete figures get no area, orientation or `kShaped`, so they are left out of the area
    // comparison and the overlap check.
    if (!complete) continue;
    const Wide twiceArea = TwiceSignedArea(ring);
    // Zero area with every point on one line has no shape at all; zero area with points off the
    // line goes on to the self-intersection test.
    if (twiceArea == 0 && OnOneLine(ring)) {
      reportFewCorners("図形 {} の頂点が一直線上にあり、面積がありません", {table.keyTexts.Text(figure.key)});
      continue;
    }
    // A ring of no area whose points are not on a line crosses itself, its parts cancelling out.
    if (twiceArea >= 0) figure.flags |= Figure::kCounterClockwise;
    // The envelope and run boxes must exist before `table.View` below, which reads `firstRun` and
    // the envelope.
    figure.envelope = BoxOf(ring);
    figure.firstRun = static_cast<uint32_t>(table.runs.size());
    AppendRunBoxes(ring, table.runs);
    WorkBudget work(JudgementWork(figure.count));
    const Crossings contacts = CountSelfContacts(table.View(figure), work);
    const auto reportSelfIntersection = [&](const std::optional<MapPoint>& where, toolkit::UserText message) {
      sink.Report(table.File(), figure.line, "self-intersection", Severity::Error, [&](Finding& finding) {
        finding.parcel = table.keyTexts.Key(figure.key);
        finding.position = where ? where : table.PlaceOf(figure);
        finding.message = std::move(message);
      });
    };
    // Also covers a search that ran out of work after finding a contact; the first contact found
    // is then enough to report without Boost.
    if (contacts.PastLimit(kMostCrossings) || (contacts.unfinished && contacts.count > 0)) {
      // Too many to hand to Boost: the first contact found is the place.
      reportSelfIntersection(
          contacts.first,
          sink.Format(
              "図形 {} の境界が X={} Y={} などで交わるか接しています（交わりが多いため、ほかの箇所は"
              "調べていません）",
              {table.keyTexts.Text(figure.key), MilliText(contacts.first->y), MilliText(contacts.first->x)}));
      continue;
    }
    // Out of work with no contact found: only a warning, and the figure stays unshaped so overlaps
    // skip it, but its area is still compared.
    if (contacts.unfinished) {
      sink.Report(table.File(), figure.line, "self-intersection", Severity::Warning, [&](Finding& finding) {
        finding.parcel = table.keyTexts.Key(figure.key);
        finding.position = ring.front();
        finding.message = sink.Format(
            "図形 {} は頂点が多く形が複雑なため、境界が交わるか接するかを調べきれて"
            "いません（重なりも調べていません）",
            {table.keyTexts.Text(figure.key)});
      });
      if (figure.parcel != 0) ReportAreaMismatch(table, figure, parcels, twiceArea, differences, sink);
      continue;
    }
    // Boost is asked only for rings with contacts or no area; when it names no fault, a zero-area
    // ring is still reported, and a ring with area becomes shaped.
    if (twiceArea == 0 || contacts.count > 0) {
      if (const auto fault = FindSelfIntersection(ring, figure.Is(Figure::kCounterClockwise))) {
        if (fault->where) {
          reportSelfIntersection(fault->where,
                                 sink.Format("図形 {} の境界が X={} Y={} で交わるか接しています",
                                             {table.keyTexts.Text(figure.key), MilliText(fault->where->y),
                                              MilliText(fault->where->x)}));
        } else {
          reportSelfIntersection(std::nullopt, sink.Format("図形 {} の境界が交わるか接しています",
                                                           {table.keyTexts.Text(figure.key)}));
        }
        continue;
      }
      if (twiceArea == 0) {
        reportFewCorners("図形 {} の面積が 0 です", {table.keyTexts.Text(figure.key)});
        continue;
      }
    }
    // Marks the figure for the overlap check and for placing findings at its centroid.
    figure.flags |= Figure::kShaped;
    if (figure.parcel != 0) ReportAreaMismatch(table, figure, parcels, twiceArea, differences, sink);
  }
  // Runs once, after every figure's mismatch has been collected.
  ReportAreaPattern(differences, parcels, sink);
}

}  // namespace velmaran::check

/*
 * Compares named points, both boundary points and control points, between two deliveries.
 * DiffNamed pairs lines by name and reports each changed pair as field changes or as a Moved row.
 * It then reports an unmatched old point found at an unmatched new point's place as renamed, and
 * the rest as removed or added. For boundary points it records every moved, renamed, removed or
 * added name in MovedNames, which the parcel comparison reads to re-measure figures.
 * MarkMovesBeyondTolerance reads the Moved rows, so it runs after DiffPoints.
 */
#include "compare/point_diff.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "compare/keyed_match.h"
#include "compare/record_fields.h"
#include "records/pnt_records.h"
#include "records/pol_records.h"
#include "records/tcp_records.h"
#include "toolkit/cp932.h"
#include "toolkit/fields.h"

namespace velmaran::compare {
namespace {

using check::MapPoint;

// Rounds to whole units: (0,0) to (3,4) gives 5.
int64_t Distance(MapPoint a, MapPoint b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return std::llround(std::sqrt(dx * dx + dy * dy));
}

template <typename Kind>
std::string_view NameOf(const Line& line) {
  return FieldOfLine<Kind>(line.Text(), Kind::Name);
}

// Builds a (name, line index) list sorted by name for a file that has no index of its own.
template <typename Kind>
KeyedList<std::string_view> ByName(const Lines& lines) {
  KeyedList<std::string_view> list;
  list.reserve(lines.size());
  for (uint32_t i = 0; i < lines.size(); ++i) list.push_back({NameOf<Kind>(lines[i]), i});
  SortByKey(list);
  return list;
}

// Points of one file of the kind by name (lists sorted by name, then line):
// both the boundary points and the control points.
template <typename Kind, typename Names>
void DiffNamed(const Lines& olds, const Lines& news, const Names& oldNames, const Names& newNames,
               Target target, FileKind file, ChangeList& changes, MovedNames* moved) {
  const auto placeOf = [](const Line& line) { return PlaceOfLine<Kind>(line.Text()); };
  const auto placeText = [](const Line& line) { return PlaceTextOfLine<Kind>(line.Text()); };
  // moved is null for control points, so nothing is noted.
  auto note = [&](std::string_view name) {
    if (moved) moved->insert(name);
  };
  std::vector<uint32_t> onlyOld, onlyNew;
  MatchSorted(
      oldNames, newNames,
      [&](uint32_t o, uint32_t n) {
        const Line& oldLine = olds[o];
        const Line& newLine = news[n];
        // Identical lines produce no row.
        if (oldLine.SameText(newLine)) return;
        const std::optional<MapPoint> from = placeOf(oldLine);
        const std::optional<MapPoint> to = placeOf(newLine);
        Change base = ChangeOfRecord(target, file, oldLine.number, newLine.number);
        base.pointName = NameOf<Kind>(newLine);
        // The row is placed at the new point, or at the old one when the new place does not parse.
        base.place = to ? to : from;
        // The place counts as changed only if the parsed places differ (or either fails to parse)
        // and the texts differ too. Differently written but equal coordinates are not a move.
        const bool placeChanged =
            !(from && to && from->x == to->x && from->y == to->y) && placeText(oldLine) != placeText(newLine);
        if (!placeChanged) {
          changes.AddFieldChanges<Kind>(base, oldLine.Text(), newLine.Text());
          return;
        }
        Change& change = changes.rows.emplace_back(base);
        change.kind = ChangeKind::Moved;
        change.field = toolkit::Sjis("X座標,Y座標");
        change.oldValue = placeText(oldLine);
        change.newValue = placeText(newLine);
        // content is set only when both places parse. MarkMovesBeyondTolerance skips rows without
        // it.
        if (from && to) change.content = toolkit::Sjis("移動量 ") + MetresText(Distance(*from, *to)) + " m";
        note(NameOf<Kind>(oldLine));
        // X and Y are excluded because the Moved row covers them.
        changes.AddFieldChanges<Kind>(base, oldLine.Text(), newLine.Text(), {Kind::X, Kind::Y});
      },
      [&](uint32_t o) { onlyOld.push_back(o); }, [&](uint32_t n) { onlyNew.push_back(n); });

  // Renamed: a point gone from the old delivery whose place a new point has.
  std::unordered_multimap<uint64_t, uint32_t> newByPlace;
  // Packs x and y as 32-bit values into one key, so a rename needs exactly equal coordinates.
  auto placeKey = [](MapPoint p) {
    return (uint64_t{static_cast<uint32_t>(p.x)} << 32) | static_cast<uint32_t>(p.y);
  };
  for (uint32_t n : onlyNew) {
    if (const std::optional<MapPoint> place = placeOf(news[n])) newByPlace.emplace(placeKey(*place), n);
  }
  std::vector<bool> renamedTo(news.size(), false);
  for (uint32_t o : onlyOld) {
    const Line& oldLine = olds[o];
    const std::optional<MapPoint> place = placeOf(oldLine);
    // Names are noted whether or not the point was renamed.
    note(NameOf<Kind>(oldLine));
    bool renamed = false;
    if (place) {
      auto [first, last] = newByPlace.equal_range(placeKey(*place));
      for (auto at = first; at != last; ++at) {
        // Each new point can receive only one rename; the first unused one at that place wins.
        if (renamedTo[at->second]) continue;
        const Line& newLine = news[at->second];
        renamedTo[at->second] = true;
        Change& change = changes.Add(ChangeKind::Renamed, target, file, oldLine.number, newLine.number);
        change.pointName = NameOf<Kind>(newLine);
        change.field = toolkit::Sjis(Kind::kFields[Kind::Name].name);
        change.oldValue = NameOf<Kind>(oldLine);
        change.newValue = NameOf<Kind>(newLine);
        change.place = place;
        // The follow-on field rows copy this row with the name values cleared.
        Change base = change;
        base.oldValue.clear();
        base.newValue.clear();
        changes.AddFieldChanges<Kind>(base, oldLine.Text(), newLine.Text(), {Kind::Name});
        renamed = true;
        break;
      }
    }
    if (renamed) continue;
    Change& change = changes.Add(ChangeKind::Removed, target, file, oldLine.number, 0);
    change.pointName = NameOf<Kind>(oldLine);
    change.oldValue = placeText(oldLine);
    change.place = place;
  }
  // Every new-only name is noted, including rename targets.
  for (uint32_t n : onlyNew) {
    note(NameOf<Kind>(news[n]));
    if (renamedTo[n]) continue;
    Change& change = changes.Add(ChangeKind::Added, target, file, 0, news[n].number);
    change.pointName = NameOf<Kind>(news[n]);
    change.newValue = placeText(news[n]);
    change.place = placeOf(news[n]);
  }
}

}  // namespace

void DiffPoints(const DeliveryIndex& olds, const DeliveryIndex& news, ChangeList& changes,
                MovedNames& moved) {
  // The indexes hold the points sorted by name already.
  DiffNamed<records::PntPoint>(olds.delivery.points, news.delivery.points, olds.pointsByName,
                               news.pointsByName, Target::Point, FileKind::Pnt, changes, &moved);
}

void DiffControlPoints(const Delivery& olds, const Delivery& news, ChangeList& changes) {
  DiffNamed<records::TcpPoint>(
      olds.controlPoints, news.controlPoints, ByName<records::TcpPoint>(olds.controlPoints),
      ByName<records::TcpPoint>(news.controlPoints), Target::ControlPoint, FileKind::Tcp, changes, nullptr);
}

// Codes 1 to 6 select a tolerance; any other code gives 0, which callers treat as unknown.
int64_t PositionTolerance(int32_t precisionCode) {
  static constexpr int64_t kTolerance[] = {0, 60, 200, 450, 750, 1500, 3000};
  return precisionCode >= 1 && precisionCode <= 6 ? kTolerance[precisionCode] : 0;
}

void MarkMovesBeyondTolerance(const DeliveryIndex& olds, const DeliveryIndex& news, ChangeList& changes) {
  // The strictest 精度区分 of each moved point, from one pass over the figures.
  std::unordered_map<std::string_view, int32_t> strictest;
  for (const Change& change : changes.rows) {
    if (change.kind == ChangeKind::Moved && change.target == Target::Point)
      strictest.emplace(change.pointName, 0);
  }
  if (strictest.empty()) return;
  auto scan = [&](const DeliveryIndex& index, bool onlyUnknown) {
    const Delivery& delivery = index.delivery;
    for (const Group& figure : delivery.figures) {
      int32_t precision = -1;  // looked up once the figure uses a moved point
      for (uint32_t i = 0; i < figure.count; ++i) {
        auto found = strictest.find(records::FieldOfLine<records::PolVertex>(
            delivery.vertices[figure.first + i].Text(), records::PolVertex::PointName));
        if (found == strictest.end() || (onlyUnknown && found->second != 0)) continue;
        // Looked up at most once per figure, and only when the figure uses a moved point.
        if (precision < 0) precision = index.PrecisionOf(KeyOfLine<records::PolFigure>(figure.head.Text()));
        if (precision > 0 && (found->second == 0 || precision < found->second)) found->second = precision;
      }
    }
  };
  scan(news, false);
  // The old delivery's figures only for points no new figure uses.
  if (std::any_of(strictest.begin(), strictest.end(), [](const auto& entry) { return entry.second == 0; }))
    scan(olds, true);
  // Indexed by the same codes as kTolerance.
  static const char* const kClasses[] = {"", "甲一", "甲二", "甲三", "乙一", "乙二", "乙三"};
  for (Change& change : changes.rows) {
    // Rows without content had a place that did not parse.
    if (change.kind != ChangeKind::Moved || change.target != Target::Point || change.content.empty())
      continue;
    const int32_t precision = strictest[change.pointName];
    const int64_t tolerance = PositionTolerance(precision);
    if (tolerance == 0) {
      change.content += toolkit::Sjis("（精度区分が分からず、公差と比べていません）");
      continue;
    }
    // The values are "X,Y" as the files give them.
    std::string_view oldPlace = change.oldValue, newPlace = change.newValue;
    const std::string_view oldX = toolkit::SplitField(oldPlace), newX = toolkit::SplitField(newPlace);
    const std::optional<MapPoint> from = PlaceOfFields(oldX, oldPlace);
    const std::optional<MapPoint> to = PlaceOfFields(newX, newPlace);
    if (!from || !to) continue;
    const int64_t distance = Distance(*from, *to);
    // Equal to the tolerance counts as within it; only a greater distance is beyond.
    change.beyondTolerance = distance > tolerance;
    change.content += toolkit::Sjis(change.beyondTolerance ? "、公差 " : "（公差 ") + MetresText(tolerance) +
                      " m " + toolkit::Sjis(kClasses[precision]) +
                      toolkit::Sjis(change.beyondTolerance ? " を超えています" : " 以内）");
  }
}

}  // namespace velmaran::compare

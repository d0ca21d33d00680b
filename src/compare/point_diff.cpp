#include "compare/point_diff.h"

#include <cmath>
#include <unordered_map>

#include "compare/keyed_match.h"
#include "compare/record_fields.h"
#include "records/pnt_records.h"
#include "records/tcp_records.h"
#include "toolkit/cp932.h"
#include "toolkit/fields.h"

namespace velmaran::compare {
namespace {

using check::MapPoint;

int64_t Distance(MapPoint a, MapPoint b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return std::llround(std::sqrt(dx * dx + dy * dy));
}

std::string PlaceText(std::string_view record) {
  const std::vector<std::string_view> fields = SplitFields(record, 3);
  std::string text(fields[1]);
  text.push_back(',');
  text.append(fields[2]);
  return text;
}

struct NamedPlaces {
  Target target;
  FileKind file;
  std::span<const FieldLayout> fields;
};

std::vector<Keyed<std::string_view>> ByName(const std::vector<Line>& lines) {
  std::vector<Keyed<std::string_view>> list;
  list.reserve(lines.size());
  for (uint32_t i = 0; i < lines.size(); ++i) list.push_back({FirstField(lines[i].Text()), i});
  SortByKey(list);
  return list;
}

// Points of one file by name (lists sorted with ByName): both the boundary points and the control points.
void DiffNamed(const std::vector<Line>& olds, const std::vector<Line>& news,
               const std::vector<Keyed<std::string_view>>& oldNames,
               const std::vector<Keyed<std::string_view>>& newNames, const NamedPlaces& kind,
               ChangeList& changes, MovedNames* moved) {
  auto note = [&](std::string_view name) {
    if (moved) moved->insert(name);
  };
  std::vector<uint32_t> onlyOld, onlyNew;
  MatchSorted(
      oldNames, newNames,
      [&](uint32_t o, uint32_t n) {
        const Line& oldLine = olds[o];
        const Line& newLine = news[n];
        if (oldLine.Text() == newLine.Text()) return;
        const std::optional<MapPoint> from = PlaceOfRecord(oldLine.Text(), 2);
        const std::optional<MapPoint> to = PlaceOfRecord(newLine.Text(), 2);
        Change base;
        base.target = kind.target;
        base.file = kind.file;
        base.hasFile = true;
        base.oldLine = oldLine.number;
        base.newLine = newLine.number;
        base.pointName = FirstField(newLine.Text());
        base.place = to ? to : from;
        const bool placeChanged = !(from && to && from->x == to->x && from->y == to->y) &&
                                  PlaceText(oldLine.Text()) != PlaceText(newLine.Text());
        if (placeChanged) {
          Change& change = changes.rows.emplace_back(base);
          change.kind = ChangeKind::Moved;
          change.field = Sjis("X座標,Y座標");
          change.oldValue = PlaceText(oldLine.Text());
          change.newValue = PlaceText(newLine.Text());
          if (from && to) change.content = Sjis("移動量 ") + MetresText(Distance(*from, *to)) + " m";
          note(FirstField(oldLine.Text()));
        }
        if (placeChanged) changes.AddFieldChanges(base, oldLine.Text(), newLine.Text(), kind.fields, {2, 3});
        else changes.AddFieldChanges(base, oldLine.Text(), newLine.Text(), kind.fields);
      },
      [&](uint32_t o) { onlyOld.push_back(o); }, [&](uint32_t n) { onlyNew.push_back(n); });

  // Renamed: a point gone from the old delivery whose place a new point has.
  std::unordered_multimap<uint64_t, uint32_t> newByPlace;
  auto placeKey = [](MapPoint p) {
    return (uint64_t{static_cast<uint32_t>(p.x)} << 32) | static_cast<uint32_t>(p.y);
  };
  for (uint32_t n : onlyNew) {
    if (const std::optional<MapPoint> place = PlaceOfRecord(news[n].Text(), 2))
      newByPlace.emplace(placeKey(*place), n);
  }
  std::vector<bool> renamedTo(news.size(), false);
  for (uint32_t o : onlyOld) {
    const Line& oldLine = olds[o];
    const std::optional<MapPoint> place = PlaceOfRecord(oldLine.Text(), 2);
    note(FirstField(oldLine.Text()));
    bool renamed = false;
    if (place) {
      auto [first, last] = newByPlace.equal_range(placeKey(*place));
      for (auto at = first; at != last; ++at) {
        if (renamedTo[at->second]) continue;
        const Line& newLine = news[at->second];
        renamedTo[at->second] = true;
        Change& change =
            changes.Add(ChangeKind::Renamed, kind.target, kind.file, oldLine.number, newLine.number);
        change.pointName = FirstField(newLine.Text());
        change.field = Sjis(kind.fields[0].name);
        change.oldValue = FirstField(oldLine.Text());
        change.newValue = FirstField(newLine.Text());
        change.place = place;
        Change base = change;
        base.oldValue.clear();
        base.newValue.clear();
        changes.AddFieldChanges(base, oldLine.Text(), newLine.Text(), kind.fields, {1});
        renamed = true;
        break;
      }
    }
    if (renamed) continue;
    Change& change = changes.Add(ChangeKind::Removed, kind.target, kind.file, oldLine.number, 0);
    change.pointName = FirstField(oldLine.Text());
    change.oldValue = PlaceText(oldLine.Text());
    change.place = place;
  }
  for (uint32_t n : onlyNew) {
    note(FirstField(news[n].Text()));
    if (renamedTo[n]) continue;
    Change& change = changes.Add(ChangeKind::Added, kind.target, kind.file, 0, news[n].number);
    change.pointName = FirstField(news[n].Text());
    change.newValue = PlaceText(news[n].Text());
    change.place = PlaceOfRecord(news[n].Text(), 2);
  }
}

}  // namespace

void DiffPoints(const DeliveryIndex& olds, const DeliveryIndex& news, ChangeList& changes,
                MovedNames& moved) {
  // The indexes hold the points sorted by name already.
  DiffNamed(olds.delivery.points, news.delivery.points, olds.pointsByName, news.pointsByName,
            {Target::Point, FileKind::Pnt, PntPoint::kFields}, changes, &moved);
}

void DiffControlPoints(const Delivery& olds, const Delivery& news, ChangeList& changes) {
  DiffNamed(olds.controlPoints, news.controlPoints, ByName(olds.controlPoints), ByName(news.controlPoints),
            {Target::ControlPoint, FileKind::Tcp, TcpPoint::kFields}, changes, nullptr);
}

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
        auto found = strictest.find(FirstField(delivery.vertices[figure.first + i].Text()));
        if (found == strictest.end() || (onlyUnknown && found->second != 0)) continue;
        if (precision < 0) precision = index.PrecisionOf(KeyOfRecord(figure.head.Text(), 5));
        if (precision > 0 && (found->second == 0 || precision < found->second)) found->second = precision;
      }
    }
  };
  scan(news, false);
  scan(olds, true);
  static const char* const kClasses[] = {"", "甲一", "甲二", "甲三", "乙一", "乙二", "乙三"};
  for (Change& change : changes.rows) {
    if (change.kind != ChangeKind::Moved || change.target != Target::Point || change.content.empty())
      continue;
    const int32_t precision = strictest[change.pointName];
    const int64_t tolerance = PositionTolerance(precision);
    if (tolerance == 0) {
      change.content += Sjis("（精度区分が分からず、公差と比べていません）");
      continue;
    }
    const std::optional<MapPoint> from =
        PlaceOfRecord(change.oldValue.empty() ? "" : "," + change.oldValue, 2);
    const std::optional<MapPoint> to = PlaceOfRecord("," + change.newValue, 2);
    if (!from || !to) continue;
    const int64_t distance = Distance(*from, *to);
    change.beyondTolerance = distance > tolerance;
    change.content += Sjis(change.beyondTolerance ? "、公差 " : "（公差 ") + MetresText(tolerance) + " m " +
                      Sjis(kClasses[precision]) +
                      Sjis(change.beyondTolerance ? " を超えています" : " 以内）");
  }
}

}  // namespace velmaran::compare

/*
 * Reads the .pnt records and keeps a Record (line, flags, coarsest 精度区分) for each, indexed by
 * addition minus one, beside a point registry that Read fills itself or that the conversion
 * filled. Use marks the record a name lookup reaches, and NoteClass raises its 精度区分. The reports
 * walk the registry by position, which is name order. They group runs of equal names, then sort
 * their findings back into file order by addition. Calls run in order: Read, then
 * RequireOnePerRecord when the registry came from elsewhere, then the lookups, then the reports.
 */
#include "check/point_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "check/field_rules.h"
#include "records/pnt_records.h"
#include "records/record_file.h"
#include "registry/byte_text.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran::check {
namespace {

// Clamps rather than wraps, so any line past the uint32_t range reads as 4294967295.
uint32_t LineNumber(int64_t line) {
  return static_cast<uint32_t>(std::min<int64_t>(line, std::numeric_limits<uint32_t>::max()));
}

// "X=-35130.149 Y=-5190.000" in the file's own axes: X the northing, Y the easting.
std::string PlaceText(FindingSink& sink, const std::optional<MapPoint>& place) {
  if (!place) return sink.Text("座標なし");
  // MapPoint keeps the easting in x and the northing in y, so the file's X label takes y. Values
  // are millimetres: {x=-5190000, y=-35130149} gives the text in the comment above.
  return "X=" + MilliText(place->y) + " Y=" + MilliText(place->x);
}

}  // namespace

void PointTable::RequireOnePerRecord() const {
  // Only the counts are compared, which is enough because each record of the file adds exactly one
  // entry.
  if (static_cast<size_t>(registry_.Count()) != records_.size())
    throw toolkit::RunError(toolkit::UserText::FromUtf8(
        "筆界点ファイルの点の数が変換で読んだ数と違います（読んでいる間に変わったようです）"));
}

bool PointTable::Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink) {
  records::RecordFile<records::PntPoint> points;
  // file_ is set only after the open succeeds, so a file that fails to open leaves Present false.
  if (!points.Open(cp932Path, file.feed)) return false;
  points.Watch(file.watch);  // the judge of the file's text reads along
  file_ = &file;
  FieldRules rules(sink, file);
  records::PointRecord point;
  while (points.Next(point)) {
    const int64_t lineNumber = static_cast<int64_t>(point.line);
    rules.Record(lineNumber);
    const std::string_view name = point[records::PntPoint::Name];
    rules.AboutPoint(name);
    rules.Fields(point, records::PntPoint::Name, records::PntPoint::X);
    // An unset optional means the field is not a usable number; the point is then unplaced.
    const std::optional<int32_t> x =
        rules.Coordinate(point[records::PntPoint::X], records::PntPoint::kFields[records::PntPoint::X].name);
    const std::optional<int32_t> y =
        rules.Coordinate(point[records::PntPoint::Y], records::PntPoint::kFields[records::PntPoint::Y].name);
    rules.Fields(point, records::PntPoint::Elevation, records::PntPoint::kFieldCount);
    const std::string_view control = toolkit::TrimControls(point[records::PntPoint::SharedWith]);

    const bool placed = x && y;
    if (!control.empty()) {
      ControlUse& use = controlUses.emplace_back();
      use.line = lineNumber;
      use.pointName = name;
      use.controlName = control;
      // Easting first, matching MapPoint's x.
      if (placed) use.place = MapPoint{*y, *x};
    }
    // The map x is the easting (Y座標), the map y the northing (X座標).
    if (filling_ != nullptr) filling_->AddPoint(name, placed ? *y : 0, placed ? *x : 0);
    // The push order matches the registry's additions, so records_[addition - 1] belongs to that
    // point.
    records_.push_back({LineNumber(lineNumber), placed ? kPlaced : uint8_t{0}, 0});
  }
  // Sorted once, after every point is added; the lookups and the report scans depend on that
  // order.
  if (filling_ != nullptr) filling_->SortPoints();
  points.SkipRest();  // for the watch
  return true;
}

FlatList<PointSpot> PointTable::Spots(const CheckRules& rules) const {
  FlatList<PointSpot> spots;
  // The id each spot gets is its registry position, which NameOfSpot and LineOfSpot read back.
  for (int32_t position = 1; position <= registry_.Count(); ++position) {
    const registry::PointEntry& entry = registry_.EntryAt(position);
    const int32_t addition = registry_.AdditionAt(position);
    const Record& record = records_[static_cast<size_t>(addition - 1)];
    if ((record.flags & kPlaced) == 0) continue;
    spots.push_back({MapPoint{entry.mapX, entry.mapY}, rules.NearPointMilli(record.precisionClass),
                     static_cast<uint32_t>(position)});
  }
  return spots;
}

std::optional<MapPoint> PointTable::PlaceOf(const registry::PointEntry& entry, int32_t addition) const {
  // The registry entry holds 0,0 for an unplaced point, so the flag decides, not the coordinates.
  if ((records_[static_cast<size_t>(addition - 1)].flags & kPlaced) == 0) return std::nullopt;
  return MapPoint{entry.mapX, entry.mapY};
}

std::optional<PointTable::Found> PointTable::Use(std::string_view name) {
  registry::PointEntry entry;
  int32_t index = 0;
  if (!registry_.FindPoint(name, entry, index)) return std::nullopt;
  const int32_t addition = registry_.AdditionAt(index);
  // Only the record the lookup reaches is marked, not the other records that share its name.
  records_[static_cast<size_t>(addition - 1)].flags |= kUsed;
  return Found{addition, PlaceOf(entry, addition)};
}

void PointTable::ReportDuplicates(FindingSink& sink) const {
  const int32_t count = registry_.Count();
  // Positions are in name order, so equal names form one run from first up to end.
  for (int32_t first = 1; first <= count;) {
    const std::string_view name = NameAt(first);
    int32_t end = first + 1;
    while (end <= count && registry::CompareBytes(NameAt(end), name) == 0) ++end;
    if (end - first > 1) {
      registry::PointEntry usedEntry;
      int32_t usedIndex = 0;
      // The lookup is repeated to learn which record of the run the layers reach. That record is
      // the one the findings point to and the one skipped.
      registry_.FindPoint(name, usedEntry, usedIndex);
      const int32_t used = registry_.AdditionAt(usedIndex);
      const std::optional<MapPoint> usedPlace = PlaceOf(usedEntry, used);
      const std::string usedLine = IntText(records_[static_cast<size_t>(used - 1)].line);
      for (int32_t position = first; position < end; ++position) {
        const int32_t addition = registry_.AdditionAt(position);
        if (addition == used) continue;
        const std::optional<MapPoint> place = PlaceOf(registry_.EntryAt(position), addition);
        // Two records match when both lack coordinates or both have equal ones. A match is Info;
        // anything else is an Error.
        const bool same = place.has_value() == usedPlace.has_value() &&
                          (!place || (place->x == usedPlace->x && place->y == usedPlace->y));
        const int64_t line = records_[static_cast<size_t>(addition - 1)].line;
        sink.Report(
            *file_, line, "duplicate-point", same ? Severity::Info : Severity::Error, [&](Finding& finding) {
              finding.pointName = name;
              finding.position = place;
              if (place && usedPlace) {
                // How far apart the two records put the point, in metres to the millimetre.
                const double dx = static_cast<double>(place->x) - usedPlace->x;
                const double dy = static_cast<double>(place->y) - usedPlace->y;
                auto details = std::make_shared<FindingDetails>();
                // Millimetres, rounded, with scale 3 to give metres. For dx=3000 and dy=4000,
                // hypot is 5000, which reads as 5.000.
                details->distance = Decimal{std::llround(std::hypot(dx, dy)), 3};
                finding.details = std::move(details);
              }
              if (same) {
                finding.message = sink.Format("筆界点名称「{}」は {} 行目にもあります（座標は同じです）",
                                              {Excerpt(name), usedLine});
              } else {
                finding.message = sink.Format(
                    "筆界点名称「{}」は {} 行目にもあり、座標が違います（この行 {}、{} 行目 {}）。"
                    "図形と境界線には {} 行目の点が使われます",
                    {Excerpt(name), usedLine, PlaceText(sink, place), usedLine, PlaceText(sink, usedPlace),
                     usedLine});
              }
            });
      }
    }
    first = end;
  }
}

void PointTable::ReportUnused(FindingSink& sink) const {
  // A name counts as used when the lookups found any of its records.
  std::vector<int32_t> unused;  // sorted positions, put in file order below
  const int32_t count = registry_.Count();
  for (int32_t first = 1; first <= count;) {
    const std::string_view name = NameAt(first);
    int32_t end = first + 1;
    while (end <= count && registry::CompareBytes(NameAt(end), name) == 0) ++end;
    bool used = false;
    // One used record makes the whole name count as used, so no record of that name is reported.
    for (int32_t position = first; position < end && !used; ++position) {
      used = (records_[static_cast<size_t>(registry_.AdditionAt(position) - 1)].flags & kUsed) != 0;
    }
    for (int32_t position = first; position < end && !used; ++position) unused.push_back(position);
    first = end;
  }
  // Sorting by addition puts the findings in file order.
  std::sort(unused.begin(), unused.end(),
            [&](int32_t a, int32_t b) { return registry_.AdditionAt(a) < registry_.AdditionAt(b); });
  for (int32_t position : unused) {
    const registry::PointEntry& entry = registry_.EntryAt(position);
    const int32_t addition = registry_.AdditionAt(position);
    const std::string_view name = registry_.NameOf(entry);
    sink.Report(*file_, records_[static_cast<size_t>(addition - 1)].line, "unused-point", Severity::Info,
                [&](Finding& finding) {
                  finding.pointName = name;
                  finding.position = PlaceOf(entry, addition);
                  finding.message =
                      sink.Format("筆界点「{}」はどの図形にも境界線にも使われていません", {Excerpt(name)});
                });
  }
}

void PointTable::ReportFarPoints(FindingSink& sink) const {
  // The central nine tenths of the points in each axis; a point lies far when
  // it is further outside that range than the range is wide (at least 1 km).
  constexpr size_t kFewestPoints = 10;
  constexpr int64_t kLeastMargin = 1'000'000;
  FlatList<int32_t> xs;
  FlatList<int32_t> ys;
  const int32_t count = registry_.Count();
  for (int32_t position = 1; position <= count; ++position) {
    const registry::PointEntry& entry = registry_.EntryAt(position);
    if (!PlaceOf(entry, registry_.AdditionAt(position))) continue;
    xs.push_back(entry.mapX);
    ys.push_back(entry.mapY);
  }
  if (xs.size() < kFewestPoints) return;
  struct Range {
    int64_t low;
    int64_t high;
    int64_t margin;
  };
  const auto centralRange = [&](FlatList<int32_t>& values) {
    // For 100 values, cut is 5: low is the 6th smallest and high the 6th largest, which cuts off a
    // twentieth at each end.
    const size_t cut = values.size() / 20;
    std::nth_element(values.begin(), values.begin() + cut, values.end());
    const auto low = static_cast<int64_t>(values[cut]);
    // The second partition reorders the list again, but the low value was already copied out.
    std::nth_element(values.begin(), values.end() - 1 - cut, values.end());
    const auto high = static_cast<int64_t>(values[values.size() - 1 - cut]);
    // A central range 200 m wide gives a 200 m margin, so a point is far only beyond 200 m outside
    // it. The 1,000,000 mm floor keeps a tight cluster from flagging points just a little off.
    return Range{low, high, std::max(high - low, kLeastMargin)};
  };
  // xs holds map x (easting) and ys holds map y (northing).
  const Range east = centralRange(xs);
  const Range north = centralRange(ys);
  const auto outside = [](const Range& range, int64_t value) {
    return value < range.low - range.margin || value > range.high + range.margin;
  };
  std::vector<int32_t> far;  // positions, put in file order below
  for (int32_t position = 1; position <= count; ++position) {
    const registry::PointEntry& entry = registry_.EntryAt(position);
    if (!PlaceOf(entry, registry_.AdditionAt(position))) continue;
    if (outside(east, entry.mapX) || outside(north, entry.mapY)) far.push_back(position);
  }
  std::sort(far.begin(), far.end(),
            [&](int32_t a, int32_t b) { return registry_.AdditionAt(a) < registry_.AdditionAt(b); });
  for (int32_t position : far) {
    const registry::PointEntry& entry = registry_.EntryAt(position);
    const int32_t addition = registry_.AdditionAt(position);
    const std::string_view name = registry_.NameOf(entry);
    sink.Report(*file_, records_[static_cast<size_t>(addition - 1)].line, "far-point", Severity::Warning,
                [&](Finding& finding) {
                  finding.pointName = name;
                  finding.position = MapPoint{entry.mapX, entry.mapY};
                  finding.message = sink.Format(
                      "筆界点「{}」（X={} Y={}）は他の筆界点から離れています。"
                      "筆界点の 9 割は X {} ～ {}、Y {} ～ {} にあります",
                      {Excerpt(name), MilliText(entry.mapY), MilliText(entry.mapX), MilliText(north.low),
                       MilliText(north.high), MilliText(east.low), MilliText(east.high)});
                });
  }
}

}  // namespace velmaran::check

/*
 * Builds a SketchedDistrict from the .pnt, .atr, .pol and .lin files that share one base path,
 * without running the check itself. Sketch::Read runs its steps in a fixed order: points and
 * parcel keys come first, because figures look up both; figures and boundary lines then mark the
 * points they use; only after both can unused points be reported; bounds come last, as they cover
 * the rings and every finding's position. A file that cannot be opened is skipped, and its step
 * adds nothing.
 */
#include "test_support/check_sketch.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "toolkit/cp932.h"
#include "toolkit/fields.h"
#include "toolkit/number_format.h"
#include "toolkit/record_reader.h"

namespace velmaran::testing {
namespace {

using check::Finding;
using check::MapPoint;
using check::ParcelKey;
using check::Severity;

// A figure as the sketch reads it: its key and the places of its vertex records.
struct SketchParcel {
  check::ParcelKey key;
  std::vector<MapPoint> ring;
};

// One .pnt record: its place, the line it was first read on, and whether a figure or a boundary
// line named it.
struct SketchPoint {
  MapPoint position;
  int64_t line;
  bool used = false;
};

// Metres in text become thousandths rounded to nearest: "12.3456" gives 12,345.6 and so 12,346. A
// field that strtod cannot read gives 0.
int32_t Thousandths(std::string_view field) {
  return static_cast<int32_t>(std::llround(std::strtod(std::string(field).c_str(), nullptr) * 1000));
}

// The lookup form of a parcel key, shared by the .atr keys and the check on each figure.
std::string KeyText(std::string_view oaza, std::string_view koaza, std::string_view lot) {
  return std::string(oaza) + "," + std::string(koaza) + "," + std::string(lot);
}

std::string Metres(int32_t milli) {
  std::string text;
  toolkit::AppendMilli(text, milli, 0);
  return text;
}

class Sketch {
 public:
  explicit Sketch(const std::filesystem::path& base)
      : base_(base.string()), name_(base.filename().string()) {}

  SketchedDistrict Read() {
    ReadPoints();
    ReadParcelKeys();
    ReadFigures();
    MarkBoundaryLinePoints();
    ReportUnusedPoints();
    Bounds();
    return std::move(district_);
  }

 private:
  void ReadPoints() {
    toolkit::RecordReader reader;
    if (!reader.Open(base_ + ".pnt")) return;
    std::string_view line;
    for (int64_t number = 1; reader.ReadLine(line); ++number) {
      const std::string name(toolkit::SplitField(line));
      // .pnt gives the northing before the easting, while MapPoint keeps the easting in x.
      const int32_t northing = Thousandths(toolkit::SplitField(line));
      const int32_t easting = Thousandths(toolkit::SplitField(line));
      const MapPoint position{easting, northing};
      // try_emplace keeps the first record of a name. A repeat is only reported: as Info when its
      // place matches, as Error when it differs.
      auto [entry, added] = points_.try_emplace(name, SketchPoint{position, number});
      if (added) {
        pointOrder_.push_back(name);
        continue;
      }
      const SketchPoint& first = entry->second;
      const bool same = first.position.x == position.x && first.position.y == position.y;
      Finding finding{"duplicate-point",
                      same ? Severity::Info : Severity::Error,
                      File(".pnt"),
                      number,
                      {},
                      name,
                      position,
                      {},
                      {},
                      {}};
      // X is the northing and Y the easting, so y is printed before x.
      finding.message = toolkit::UserText::FromCp932(
          same
              ? toolkit::Sjis("同じ座標で ") + std::to_string(first.line) + toolkit::Sjis(" 行目にもあります")
              : toolkit::Sjis("座標の違う点が ") + std::to_string(first.line) +
                    toolkit::Sjis(" 行目にあります (X ") + Metres(first.position.y) + toolkit::Sjis(", Y ") +
                    Metres(first.position.x) + toolkit::Sjis(")。レイヤーは最初の点を使いました"));
      district_.findings.push_back(std::move(finding));
    }
  }

  // The keys of the .atr lines; each is followed by as many map number lines as its last field says.
  void ReadParcelKeys() {
    toolkit::RecordReader reader;
    if (!reader.Open(base_ + ".atr")) return;
    std::string_view line;
    while (reader.ReadLine(line)) {
      std::string_view rest = line;
      const std::string_view oaza = toolkit::SplitField(rest);
      const std::string_view koaza = toolkit::SplitField(rest);
      toolkit::SplitField(rest);
      toolkit::SplitField(rest);
      // The lot is the fifth field; the third and fourth are skipped unread.
      parcelKeys_.insert(KeyText(oaza, koaza, toolkit::SplitField(rest)));
      std::string_view last;
      while (!rest.empty()) last = toolkit::SplitField(rest);
      for (int skip = std::atoi(std::string(last).c_str()); skip > 0 && reader.ReadLine(line); --skip) {
      }
    }
  }

  void ReadFigures() {
    toolkit::RecordReader reader;
    if (!reader.Open(base_ + ".pol")) return;
    std::string_view line;
    // Every line is counted, vertex lines included, so each finding names the line it came from;
    // headerLine keeps the figure's own line.
    int64_t number = 0;
    while (reader.ReadLine(line)) {
      ++number;
      const int64_t headerLine = number;
      SketchParcel parcel;
      parcel.key.oaza = toolkit::SplitField(line);
      parcel.key.koaza = toolkit::SplitField(line);
      toolkit::SplitField(line);
      toolkit::SplitField(line);
      parcel.key.lot = toolkit::SplitField(line);
      const int vertices = std::atoi(std::string(toolkit::SplitField(line)).c_str());
      // Reads at most the stated number of vertex lines, fewer at end of file; an unreadable count
      // gives 0 and no vertices.
      for (int vertex = 0; vertex < vertices && reader.ReadLine(line); ++vertex) {
        ++number;
        const std::string name(toolkit::SplitField(line));
        auto point = points_.find(name);
        // An unknown vertex is reported and left out, so the ring may end up shorter than stated.
        if (point == points_.end()) {
          Finding finding{
              "unknown-point", Severity::Error, File(".pol"), number, parcel.key, name, {}, {}, {}, {}};
          finding.message = toolkit::UserText::FromCp932(toolkit::Sjis("図形の頂点の筆界点 ") + name +
                                                         toolkit::Sjis(" が .pnt にありません"));
          district_.findings.push_back(std::move(finding));
          continue;
        }
        point->second.used = true;
        parcel.ring.push_back(point->second.position);
      }
      // The key is checked after the vertices so that the finding can sit at the ring's mean; a
      // figure with no vertices gets no position.
      if (!parcelKeys_.contains(KeyText(parcel.key.oaza, parcel.key.koaza, parcel.key.lot))) {
        Finding finding{"figure-without-attributes",
                        Severity::Error,
                        File(".pol"),
                        headerLine,
                        parcel.key,
                        {},
                        Centre(parcel.ring),
                        {},
                        {},
                        {}};
        finding.message = toolkit::UserText::FromUtf8("この地番の筆属性が .atr にありません");
        district_.findings.push_back(std::move(finding));
      }
      // Every figure joins the outline, even one with missing vertices or an unknown key.
      district_.outline.Add(parcel.key, parcel.ring);
    }
  }

  void MarkBoundaryLinePoints() {
    toolkit::RecordReader reader;
    if (!reader.Open(base_ + ".lin")) return;
    std::string_view line;
    while (reader.ReadLine(line)) {
      std::string header(line);
      // Quotes are removed before splitting: a header "1,3" becomes 1,3, whose second field, 3, is
      // the vertex count.
      header.erase(std::remove(header.begin(), header.end(), '"'), header.end());
      std::string_view fields = header;
      toolkit::SplitField(fields);
      for (int vertex = std::atoi(std::string(toolkit::SplitField(fields)).c_str());
           vertex > 0 && reader.ReadLine(line); --vertex) {
        // Names match by their exact bytes, with no width folding; an unknown name is passed over
        // without a finding.
        auto point = points_.find(std::string(toolkit::SplitField(line)));
        if (point != points_.end()) point->second.used = true;
      }
    }
  }

  void ReportUnusedPoints() {
    // pointOrder_ walks the points in .pnt order, so findings come out in a fixed order that the
    // unordered map would not give.
    for (const std::string& name : pointOrder_) {
      const SketchPoint& point = points_.at(name);
      if (point.used) continue;
      Finding finding{"unused-point", Severity::Info, File(".pnt"), point.line, {},
                      name,           point.position, {},           {},         {}};
      finding.message = toolkit::UserText::FromUtf8("どの図形にも筆界未定境界線にも使われていません");
      district_.findings.push_back(std::move(finding));
    }
  }

  void Bounds() {
    bool first = true;
    // The first place seeds both min and max. With no rings and no positioned findings, the
    // outline's bounds are left as they were.
    auto add = [&](MapPoint point) {
      if (first) district_.outline.min = district_.outline.max = point;
      first = false;
      district_.outline.min = {std::min(district_.outline.min.x, point.x),
                               std::min(district_.outline.min.y, point.y)};
      district_.outline.max = {std::max(district_.outline.max.x, point.x),
                               std::max(district_.outline.max.y, point.y)};
    };
    for (size_t parcel = 0; parcel < district_.outline.Count(); ++parcel) {
      for (MapPoint point : RingPlaces(district_.outline.Ring(parcel))) add(point);
    }
    for (const Finding& finding : district_.findings) {
      if (finding.position) add(*finding.position);
    }
  }

  // An empty ring gives no centre, since RingMiddle divides by the count.
  static std::optional<MapPoint> Centre(const std::vector<MapPoint>& ring) {
    if (ring.empty()) return std::nullopt;
    return RingMiddle(ring);
  }

  std::string File(std::string_view extension) const { return name_ + std::string(extension); }

  std::string base_;
  std::string name_;
  std::unordered_map<std::string, SketchPoint> points_;
  std::vector<std::string> pointOrder_;
  std::unordered_set<std::string> parcelKeys_;
  SketchedDistrict district_;
};

}  // namespace

std::vector<MapPoint> RingPlaces(const check::OutlineRing& ring) {
  std::vector<MapPoint> places;
  for (size_t i = 0; i < ring.size(); ++i) places.push_back(ring[i]);
  return places;
}

// Sums in 64 bits so that rings with many large coordinates cannot overflow; division truncates
// toward zero, so x values of -1 and -2 give -1.
MapPoint RingMiddle(const std::vector<MapPoint>& ring) {
  int64_t x = 0;
  int64_t y = 0;
  for (MapPoint point : ring) {
    x += point.x;
    y += point.y;
  }
  const auto count = static_cast<int64_t>(ring.size());
  return MapPoint{static_cast<int32_t>(x / count), static_cast<int32_t>(y / count)};
}

SketchedDistrict SketchDistrict(const std::filesystem::path& base) { return Sketch(base).Read(); }

}  // namespace velmaran::testing

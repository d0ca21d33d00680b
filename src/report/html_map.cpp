/*
 * Turns a district outline and a list of findings into the map data the HTML page draws. The
 * constructor does all the work up front. It takes the bounds of every ring vertex and finding
 * place, picks the unit (hundredths, or whole metres for very many vertices), and matches each
 * finding to the outline parcels its keys name. The Append methods only read that state, so they
 * all share one origin and unit. Finding indices are positions in the span given to the
 * constructor.
 */
#include "report/html_map.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "report/json_text.h"
#include "toolkit/number_format.h"

namespace velmaran::report {
namespace {

// Past this many vertices (about 50,000 parcels) the rings are rounded to
// whole metres: 250,000 parcels then make a page of about 10 MB.
constexpr size_t kRoundingVertices = 250000;

// Joins the three key parts with the 0x1F byte so that oaza "12" with koaza "3" and oaza "1" with
// koaza "23" stay distinct keys, as long as no part holds that byte.
std::string KeyText(const check::ParcelKey& key) {
  std::string text;
  text.reserve(key.oaza.size() + key.koaza.size() + key.lot.size() + 2);
  text.append(key.oaza).push_back('\x1F');
  text.append(key.koaza).push_back('\x1F');
  text.append(key.lot);
  return text;
}

bool SamePoint(check::MapPoint a, check::MapPoint b) { return a.x == b.x && a.y == b.y; }

// A finding's own position wins over the place inside its parcel.
const std::optional<check::MapPoint>& PlaceOf(const check::Finding& finding) {
  return finding.position ? finding.position : finding.figurePlace;
}

}  // namespace

HtmlMap::HtmlMap(const check::DistrictOutline* outline, std::span<const check::Finding> findings)
    : outline_(outline), findings_(findings) {
  size_t vertices = 0;
  if (outline_ != nullptr) {
    for (size_t parcel = 0; parcel < outline_->Count(); ++parcel) {
      const check::OutlineRing ring = outline_->Ring(parcel);
      for (size_t i = 0; i < ring.size(); ++i) AddToBounds(ring[i]);
      vertices += ring.size();
    }
  }
  for (const check::Finding& finding : findings_) {
    if (PlaceOf(finding)) AddToBounds(*PlaceOf(finding));
  }
  // Only outline vertices count toward rounding; finding places do not.
  if (vertices > kRoundingVertices) unitsPerMetre_ = 1;
  FindParcelsOfFindings();
}

void HtmlMap::AddToBounds(check::MapPoint point) {
  if (empty_) {
    minX_ = maxX_ = point.x;
    minY_ = maxY_ = point.y;
    empty_ = false;
    return;
  }
  minX_ = std::min<int64_t>(minX_, point.x);
  minY_ = std::min<int64_t>(minY_, point.y);
  maxX_ = std::max<int64_t>(maxX_, point.x);
  maxY_ = std::max<int64_t>(maxY_, point.y);
}

void HtmlMap::FindParcelsOfFindings() {
  // One entry per finding even without an outline, so AppendJsonShapes can index any finding.
  shapes_.assign(findings_.size(), {});
  if (outline_ == nullptr) return;
  // The keys the findings name, each with the parcels of the outline that have it.
  std::unordered_map<std::string, std::vector<uint32_t>> keys;
  for (const check::Finding& finding : findings_) {
    if (finding.parcel) keys.try_emplace(KeyText(*finding.parcel));
    if (finding.details && finding.details->otherParcel)
      keys.try_emplace(KeyText(*finding.details->otherParcel));
  }
  if (keys.empty()) return;
  for (size_t parcel = 0; parcel < outline_->Count(); ++parcel) {
    // A ring of fewer than two points draws nothing, so no finding is matched to it.
    if (outline_->Ring(parcel).size() < 2) continue;
    const auto entry = keys.find(KeyText(outline_->Key(parcel)));
    if (entry != keys.end()) entry->second.push_back(static_cast<uint32_t>(parcel));
  }
  for (size_t i = 0; i < findings_.size(); ++i) {
    const check::Finding& finding = findings_[i];
    std::vector<uint32_t>& shapes = shapes_[i];
    // The finding's own parcels come first, then those of the pair's other parcel that are not
    // already listed; every key looked up here was inserted above.
    if (finding.parcel) shapes = keys[KeyText(*finding.parcel)];
    if (finding.details && finding.details->otherParcel) {
      for (uint32_t parcel : keys[KeyText(*finding.details->otherParcel)]) {
        if (std::find(shapes.begin(), shapes.end(), parcel) == shapes.end()) shapes.push_back(parcel);
      }
    }
  }
}

// Offsets from the north-west corner, rounded half up.
int64_t HtmlMap::UnitsX(int32_t x) const {
  // One unit is step thousandths: 10 at hundredths, 1000 at whole metres. With x 12345 thousandths
  // east of minX_ and step 10, (12345 + 5) / 10 gives 1235 units.
  const int64_t step = 1000 / unitsPerMetre_;
  return (x - minX_ + step / 2) / step;
}

int64_t HtmlMap::UnitsY(int32_t y) const {
  const int64_t step = 1000 / unitsPerMetre_;
  // Measured down from maxY_, so north is at 0 and units grow southward.
  return (maxY_ - y + step / 2) / step;
}

void HtmlMap::AppendRing(std::string& out, const check::OutlineRing& ring) const {
  out.push_back('[');
  // A closed ring drops its repeated last point, and the first point is written as a step from 0,
  // so it comes out absolute: unit points (0,0), (10,0), (10,5), (0,0) give [0,0,10,0,0,5].
  const bool closed = ring.size() >= 3 && SamePoint(ring.front(), ring.back());
  const size_t count = ring.size() < 2 ? 0 : closed ? ring.size() - 1 : ring.size();
  int64_t lastX = 0;
  int64_t lastY = 0;
  for (size_t i = 0; i < count; ++i) {
    const int64_t x = UnitsX(ring[i].x);
    const int64_t y = UnitsY(ring[i].y);
    if (i > 0) out.push_back(',');
    toolkit::AppendInt(out, x - lastX);
    out.push_back(',');
    toolkit::AppendInt(out, y - lastY);
    lastX = x;
    lastY = y;
  }
  out.push_back(']');
}

void HtmlMap::AppendJson(toolkit::OutputFile& file) const {
  std::string& out = file.Buffer();
  out.append("{\"unit\":").append(unitsPerMetre_ == 1 ? "1" : "0.01");
  // The extent, at least 10 m wide and high, and a margin of 3 %.
  const int64_t width = std::max(UnitsX(static_cast<int32_t>(maxX_)), 10 * unitsPerMetre_);
  const int64_t height = std::max(UnitsY(static_cast<int32_t>(minY_)), 10 * unitsPerMetre_);
  const int64_t margin = std::max(width, height) * 3 / 100;
  out.append(",\"view\":[");
  toolkit::AppendInt(out, -margin);
  out.push_back(',');
  toolkit::AppendInt(out, -margin);
  out.push_back(',');
  toolkit::AppendInt(out, width + 2 * margin);
  out.push_back(',');
  toolkit::AppendInt(out, height + 2 * margin);
  out.append("],\n\"rings\":[");
  std::string open;
  const size_t parcels = outline_ != nullptr ? outline_->Count() : 0;
  for (size_t i = 0; i < parcels; ++i) {
    const check::OutlineRing ring = outline_->Ring(i);
    if (i > 0) out.push_back(',');
    if (i % 64 == 0) out.push_back('\n');  // lines of a length an editor can show
    AppendRing(out, ring);
    file.WriteOutIfFull();
    // A ring of two points never counts as closed, so it is listed as open; rings under two points
    // are left out.
    const bool closes = ring.size() >= 3 && SamePoint(ring.front(), ring.back());
    if (!closes && ring.size() >= 2) {
      if (!open.empty()) open.push_back(',');
      toolkit::AppendInt(open, static_cast<int64_t>(i));
    }
  }
  out.append("],\n\"open\":[").append(open).append("],\n\"lots\":[");
  for (size_t i = 0; i < parcels; ++i) {
    if (i > 0) out.push_back(',');
    // Every parcel gets a 地番 entry, even one with an empty ring, so lots stay aligned with rings
    // by index.
    AppendJsonCp932(out, outline_->Lot(i), JsonPlace::ScriptElement);
    file.WriteOutIfFull();
  }
  out.append("]}");
}

void HtmlMap::AppendJsonPlace(std::string& out, size_t finding) const {
  const std::optional<check::MapPoint>& place = PlaceOf(findings_[finding]);
  if (!place) {
    out.push_back('0');
    return;
  }
  out.push_back('[');
  toolkit::AppendInt(out, UnitsX(place->x));
  out.push_back(',');
  toolkit::AppendInt(out, UnitsY(place->y));
  out.push_back(']');
}

void HtmlMap::AppendJsonShapes(std::string& out, size_t finding) const {
  out.push_back('[');
  bool first = true;
  for (uint32_t shape : shapes_[finding]) {
    if (!first) out.push_back(',');
    first = false;
    toolkit::AppendInt(out, shape);
  }
  out.push_back(']');
}

}  // namespace velmaran::report

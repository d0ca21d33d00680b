#pragma once
// The map data of the HTML report, which the page's script draws on a
// canvas: every parcel's ring, the parcels each finding is about (both of a
// pair) and each finding's place.
//
// Map units are hundredths of a metre east and south of the district's
// north-west corner; a large district's rings are rounded to whole metres,
// which makes the page about a third smaller. Each ring is its first point
// and then the steps to the next ones, short numbers all.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "check/district_outline.h"
#include "check/finding.h"
#include "toolkit/output_file.h"

namespace velmaran::report {

class HtmlMap {
 public:
  // The outline may be null (no parcels drawn); both must outlive the map.
  HtmlMap(const check::DistrictOutline* outline, std::span<const check::Finding> findings);

  // False when there is nothing to place on a map: no vertex, no place.
  bool HasExtent() const { return !empty_; }

  // The map as a JSON object, to stand inside a non-executable script element:
  // "unit" (metres a map unit stands for), "view" [x, y, width, height] (the
  // whole map, a little margin included), "rings" (per parcel of the outline
  // [x, y, dx, dy, ...], empty without two points), "open" (the parcels whose
  // rings do not close) and "lots" (per parcel its 地番). Written into the
  // file as it grows: a large district's map is tens of megabytes.
  void AppendJson(toolkit::OutputFile& file) const;

  // The finding's place on the map as JSON [x, y] (its position, or a point
  // inside the parcel it is about), or 0 when it has none.
  void AppendJsonPlace(std::string& out, size_t finding) const;

  // The parcels the finding is about, as indices of the outline in a JSON
  // array: those of its key and those of the other parcel of a pair; empty
  // when no outline has these keys.
  void AppendJsonShapes(std::string& out, size_t finding) const;

  // Rings rounded to whole metres: for the note under the map.
  bool OutlinesRounded() const { return unitsPerMetre_ == 1; }

 private:
  void AddToBounds(check::MapPoint point);
  void FindParcelsOfFindings();
  int64_t UnitsX(int32_t x) const;
  int64_t UnitsY(int32_t y) const;
  void AppendRing(std::string& out, const check::OutlineRing& ring) const;

  const check::DistrictOutline* outline_;
  std::span<const check::Finding> findings_;
  int64_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;  // thousandths of a metre
  bool empty_ = true;
  int64_t unitsPerMetre_ = 100;
  std::vector<std::vector<uint32_t>> shapes_;  // per finding: outline indices
};

}  // namespace velmaran::report

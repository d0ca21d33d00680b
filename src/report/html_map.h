#pragma once
// The SVG map of the HTML report: every parcel's outline, the parcels that
// findings name filled by their worst severity, and a marker at each finding
// that has a position.
//
// Map units are metres east and south of the district's north-west corner.
// A large district's outlines are rounded to whole metres and drawn as a few
// long paths, one per cell of a grid, so that the browser skips the cells out
// of view; the parcels that findings name are drawn one by one to the
// centimetre. Edges that parcels share are drawn once. The page's script
// sets the strokes' widths at every zoom so that they keep their width on
// screen; markers are round caps of zero-length lines, so they keep their
// size too.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "check/district_outline.h"
#include "check/finding.h"

namespace velmaran::report {

class HtmlMap {
 public:
  // The outline may be null (no parcels drawn); both must outlive the map.
  HtmlMap(const check::DistrictOutline* outline, std::span<const check::Finding> findings);

  // False when there is nothing to place on a map: no vertex, no position.
  bool HasExtent() const { return !empty_; }

  // The <svg> element, or nothing without an extent.
  void AppendSvg(std::string& out) const;

  // The whole map as JSON [x, y, width, height], a little margin included.
  void AppendJsonView(std::string& out) const;

  // The finding's marker position as JSON [x, y], or 0 when it has none.
  void AppendJsonPlace(std::string& out, size_t finding) const;

  // The ids' numbers of the parcel shapes (<path id="p…">) of the finding's
  // key as a JSON array, empty when its key has no outline.
  void AppendJsonShapes(std::string& out, size_t finding) const;

  // Parcels drawn to the centimetre and rounded to whole metres: for the
  // notes under the map.
  bool OutlinesRounded() const { return outlineDecimals_ == 0; }

  // Parcels named by findings are elements of their own, which the page can
  // highlight, up to this many; the rest are filled all the same, by one
  // path a severity, so that a district whose every parcel has a finding
  // still opens.
  static constexpr size_t kOwnPathLimit = 20000;

 private:
  struct Bounds {
    int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  };

  void AddToBounds(check::MapPoint point);
  void FindFlaggedParcels();
  void AppendOutlines(std::string& out) const;
  void AppendFlagged(std::string& out) const;
  void AppendMarkers(std::string& out) const;
  void AppendRing(std::string& out, const std::vector<check::MapPoint>& ring, int decimals) const;
  bool HasOwnPath(size_t shape) const { return ownPaths_[shape]; }
  int32_t UnitsX(int32_t x, int decimals) const;
  int32_t UnitsY(int32_t y, int decimals) const;

  const check::DistrictOutline* outline_;
  std::span<const check::Finding> findings_;
  Bounds bounds_;
  bool empty_ = true;
  int outlineDecimals_ = 2;
  std::vector<uint32_t> flagged_;                 // outline indices of parcels a finding names
  std::vector<check::Severity> flaggedSeverity_;  // the worst severity of each, by flagged_ index
  std::vector<int32_t> findingKey_;               // per finding: index into keyShapes_, -1 for none
  std::vector<std::vector<uint32_t>> keyShapes_;  // per distinct key: flagged_ indices
  std::vector<bool> ownPaths_;  // per flagged_ index: drawn as an element of its own (<path id="p…">)
};

}  // namespace velmaran::report

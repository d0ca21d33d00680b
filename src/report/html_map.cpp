#include "report/html_map.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "report/finding_text.h"
#include "report/svg_path.h"
#include "toolkit/number_format.h"

namespace velmaran::report {
namespace {

// Past this many vertices (about 50,000 parcels) the outlines are rounded to
// whole metres, which saves about three characters a number: 250,000 parcels
// then make a page of 14 MB rather than 22 MB.
constexpr size_t kRoundingVertices = 250000;
// Parcels a grid cell holds at about the most.
constexpr size_t kParcelsPerCell = 4000;

constexpr char kSeverityClass[] = {'e', 'w', 'i'};

std::string KeyText(const check::ParcelKey& key) {
  std::string text;
  text.reserve(key.oaza.size() + key.koaza.size() + key.lot.size() + 2);
  text.append(key.oaza).push_back('\x1F');
  text.append(key.koaza).push_back('\x1F');
  text.append(key.lot);
  return text;
}

bool SamePoint(check::MapPoint a, check::MapPoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace

HtmlMap::HtmlMap(const check::DistrictOutline* outline, std::span<const check::Finding> findings)
    : outline_(outline), findings_(findings) {
  size_t vertices = 0;
  if (outline_ != nullptr) {
    for (const check::ParcelOutline& parcel : outline_->parcels) {
      for (check::MapPoint point : parcel.ring) AddToBounds(point);
      vertices += parcel.ring.size();
    }
  }
  for (const check::Finding& finding : findings_) {
    if (finding.position) AddToBounds(*finding.position);
  }
  if (vertices > kRoundingVertices) outlineDecimals_ = 0;
  FindFlaggedParcels();
}

void HtmlMap::AddToBounds(check::MapPoint point) {
  if (empty_) {
    bounds_ = {point.x, point.y, point.x, point.y};
    empty_ = false;
    return;
  }
  bounds_.minX = std::min<int64_t>(bounds_.minX, point.x);
  bounds_.minY = std::min<int64_t>(bounds_.minY, point.y);
  bounds_.maxX = std::max<int64_t>(bounds_.maxX, point.x);
  bounds_.maxY = std::max<int64_t>(bounds_.maxY, point.y);
}

void HtmlMap::FindFlaggedParcels() {
  findingKey_.assign(findings_.size(), -1);
  std::unordered_map<std::string, int32_t> keys;
  for (size_t i = 0; i < findings_.size(); ++i) {
    if (!findings_[i].parcel) continue;
    auto [entry, added] = keys.try_emplace(KeyText(*findings_[i].parcel), static_cast<int32_t>(keys.size()));
    findingKey_[i] = entry->second;
  }
  keyShapes_.resize(keys.size());
  if (outline_ == nullptr || keys.empty()) return;
  for (size_t parcel = 0; parcel < outline_->parcels.size(); ++parcel) {
    const check::ParcelOutline& outline = outline_->parcels[parcel];
    if (outline.ring.size() < 2) continue;
    auto entry = keys.find(KeyText(outline.key));
    if (entry == keys.end()) continue;
    keyShapes_[static_cast<size_t>(entry->second)].push_back(static_cast<uint32_t>(flagged_.size()));
    flagged_.push_back(static_cast<uint32_t>(parcel));
    flaggedSeverity_.push_back(check::Severity::Info);
  }
  for (size_t i = 0; i < findings_.size(); ++i) {
    if (findingKey_[i] < 0) continue;
    for (uint32_t shape : keyShapes_[static_cast<size_t>(findingKey_[i])]) {
      flaggedSeverity_[shape] = std::min(flaggedSeverity_[shape], findings_[i].severity);
    }
  }
  // The parcels that get a path of their own: all, up to the limit; past it the worst first.
  ownPaths_.assign(flagged_.size(), true);
  if (flagged_.size() <= kOwnPathLimit) return;
  size_t given = 0;
  for (check::Severity severity : kSeverities) {
    for (size_t shape = 0; shape < flagged_.size(); ++shape) {
      if (flaggedSeverity_[shape] != severity) continue;
      ownPaths_[shape] = given < kOwnPathLimit;
      given += ownPaths_[shape] ? 1 : 0;
    }
  }
}

// Offsets from the north-west corner fit 32 bits: at most 2^32 thousandths, in tens of them.
int32_t HtmlMap::UnitsX(int32_t x, int decimals) const {
  const int64_t step = decimals == 0 ? 1000 : 10;
  return static_cast<int32_t>((x - bounds_.minX + step / 2) / step);
}

int32_t HtmlMap::UnitsY(int32_t y, int decimals) const {
  const int64_t step = decimals == 0 ? 1000 : 10;
  return static_cast<int32_t>((bounds_.maxY - y + step / 2) / step);
}

void HtmlMap::AppendRing(std::string& out, const std::vector<check::MapPoint>& ring, int decimals) const {
  const bool closed = ring.size() >= 3 && SamePoint(ring.front(), ring.back());
  const size_t count = closed ? ring.size() - 1 : ring.size();
  // Vertices that rounding makes equal are written once; a ring that
  // shrinks to one point is left out.
  int64_t startX = UnitsX(ring[0].x, decimals);
  int64_t startY = UnitsY(ring[0].y, decimals);
  int64_t lastX = startX;
  int64_t lastY = startY;
  size_t mark = out.size();
  out.push_back('M');
  AppendUnits(out, startX, decimals);
  AppendPathNumber(out, startY, decimals);
  out.push_back('l');
  bool drawn = false;
  for (size_t i = 1; i < count; ++i) {
    const int64_t x = UnitsX(ring[i].x, decimals);
    const int64_t y = UnitsY(ring[i].y, decimals);
    if (x == lastX && y == lastY) continue;
    if (closed && i + 1 == count && x == startX && y == startY) continue;
    AppendPathNumber(out, x - lastX, decimals);
    AppendPathNumber(out, y - lastY, decimals);
    lastX = x;
    lastY = y;
    drawn = true;
  }
  if (!drawn) {
    out.resize(mark);
    return;
  }
  if (closed) out.push_back('z');
}

void HtmlMap::AppendOutlines(std::string& out) const {
  out.append("<g id=\"outlines\">");
  if (outline_ != nullptr && !outline_->parcels.empty()) {
    const auto& parcels = outline_->parcels;
    // A grid of about square cells, each holding some thousands of parcels.
    const auto side = static_cast<int64_t>(std::clamp<double>(
        std::ceil(std::sqrt(static_cast<double>(parcels.size()) / kParcelsPerCell)), 1, 32));
    const int64_t spanX = bounds_.maxX - bounds_.minX + 1;
    const int64_t spanY = bounds_.maxY - bounds_.minY + 1;
    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(side * side));
    for (size_t parcel = 0; parcel < parcels.size(); ++parcel) {
      const auto& ring = parcels[parcel].ring;
      if (ring.size() < 2) continue;
      const int64_t column = (ring[0].x - bounds_.minX) * side / spanX;
      const int64_t row = (bounds_.maxY - ring[0].y) * side / spanY;
      cells[static_cast<size_t>(row * side + column)].push_back(static_cast<uint32_t>(parcel));
    }
    EdgeSet edges;
    for (const auto& cell : cells) {
      if (cell.empty()) continue;
      for (uint32_t parcel : cell) {
        const auto& ring = parcels[parcel].ring;
        for (size_t i = 1; i < ring.size(); ++i) {
          edges.Add(UnitsX(ring[i - 1].x, outlineDecimals_), UnitsY(ring[i - 1].y, outlineDecimals_),
                    UnitsX(ring[i].x, outlineDecimals_), UnitsY(ring[i].y, outlineDecimals_));
        }
      }
      out.append("\n<path class=\"outline\" d=\"");
      edges.AppendPathData(out, outlineDecimals_);
      out.append("\"/>");
    }
  }
  out.append("</g>\n");
}

void HtmlMap::AppendFlagged(std::string& out) const {
  out.append("<g id=\"flagged\">");
  // Errors last, so that they lie on top; past the limit, the parcels of a severity share one
  // path that cannot be picked (the worst first keep their own).
  for (check::Severity severity : {check::Severity::Info, check::Severity::Warning, check::Severity::Error}) {
    const char severityClass = kSeverityClass[static_cast<size_t>(severity)];
    bool merged = false;
    for (size_t shape = 0; shape < flagged_.size(); ++shape) {
      if (flaggedSeverity_[shape] != severity || HasOwnPath(shape)) continue;
      if (!merged) out.append("\n<path class=\"parcel merged ").append(1, severityClass).append("\" d=\"");
      merged = true;
      AppendRing(out, outline_->parcels[flagged_[shape]].ring, 2);
    }
    if (merged) out.append("\"/>");
    for (size_t shape = 0; shape < flagged_.size(); ++shape) {
      if (flaggedSeverity_[shape] != severity || !HasOwnPath(shape)) continue;
      out.append("\n<path id=\"p");
      AppendInt(out, static_cast<int64_t>(shape));
      out.append("\" class=\"parcel ").push_back(severityClass);
      out.append("\" d=\"");
      AppendRing(out, outline_->parcels[flagged_[shape]].ring, 2);
      out.append("\"/>");
    }
  }
  out.append("</g>\n");
}

// One path a severity, a dot for each finding: tens of thousands of markers
// as single elements would make a large district's page slow to open.
void HtmlMap::AppendMarkers(std::string& out) const {
  out.append("<g id=\"markers\">");
  for (check::Severity severity : {check::Severity::Info, check::Severity::Warning, check::Severity::Error}) {
    out.append("\n<path class=\"marker ").push_back(kSeverityClass[static_cast<size_t>(severity)]);
    out.append("\" d=\"");
    for (const check::Finding& finding : findings_) {
      if (!finding.position || finding.severity != severity) continue;
      out.push_back('M');
      AppendUnits(out, UnitsX(finding.position->x, 2), 2);
      AppendPathNumber(out, UnitsY(finding.position->y, 2), 2);
      out.append("h0");
    }
    out.append("\"/>");
  }
  out.append("</g>\n<path id=\"selected-marker\" d=\"\"/>\n");
}

void HtmlMap::AppendJsonView(std::string& out) const {
  // In centimetres: the extent, at least 10 m wide and high, and a margin of 3 %.
  const int64_t width = std::max<int64_t>(UnitsX(static_cast<int32_t>(bounds_.maxX), 2), 1000);
  const int64_t height = std::max<int64_t>(UnitsY(static_cast<int32_t>(bounds_.minY), 2), 1000);
  const int64_t margin = std::max(width, height) * 3 / 100;
  out.push_back('[');
  AppendUnits(out, -margin, 2);
  out.push_back(',');
  AppendUnits(out, -margin, 2);
  out.push_back(',');
  AppendUnits(out, width + 2 * margin, 2);
  out.push_back(',');
  AppendUnits(out, height + 2 * margin, 2);
  out.push_back(']');
}

void HtmlMap::AppendSvg(std::string& out) const {
  if (empty_) return;
  out.append(
      "<svg id=\"map\" xmlns=\"http://www.w3.org/2000/svg\" preserveAspectRatio=\"xMidYMid meet\" viewBox=\"");
  std::string view;
  AppendJsonView(view);
  std::replace(view.begin(), view.end(), ',', ' ');
  out.append(view.substr(1, view.size() - 2)).append("\">\n");
  AppendOutlines(out);
  AppendFlagged(out);
  out.append("<path id=\"halo\" d=\"\"/>\n");
  AppendMarkers(out);
  out.append("</svg>");
}

void HtmlMap::AppendJsonPlace(std::string& out, size_t finding) const {
  const check::Finding& item = findings_[finding];
  if (!item.position) {
    out.push_back('0');
    return;
  }
  out.push_back('[');
  AppendUnits(out, UnitsX(item.position->x, 2), 2);
  out.push_back(',');
  AppendUnits(out, UnitsY(item.position->y, 2), 2);
  out.push_back(']');
}

void HtmlMap::AppendJsonShapes(std::string& out, size_t finding) const {
  out.push_back('[');
  if (findingKey_[finding] >= 0) {
    bool first = true;
    for (uint32_t shape : keyShapes_[static_cast<size_t>(findingKey_[finding])]) {
      if (!HasOwnPath(shape)) continue;
      if (!first) out.push_back(',');
      first = false;
      AppendInt(out, shape);
    }
  }
  out.push_back(']');
}

}  // namespace velmaran::report

// The HTML report of a comparison: a page of its own that works offline, with
// the two deliveries on one map (the old parcels that changed in grey, the new
// ones in colour, the changed ones filled) and the list of changes beside it,
// filterable by target and kind. Texts of the data only ever reach the page
// escaped: in markup as character references, in the data element as JSON
// strings that the script puts into text nodes.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "compare/comparison_report.h"
#include "report/finding_text.h"
#include "report/html_text.h"
#include "report/json_text.h"
#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::compare {
namespace {

constexpr report::JsonPlace kScript = report::JsonPlace::ScriptElement;

// Map units: decimetres east and south of the north-west corner of everything drawn.
struct MapFrame {
  // The bounds start inverted, the minimum at the largest value and the maximum at the smallest,
  // so the first Add sets both ends to that point and Empty() holds only until then.
  int64_t minX = std::numeric_limits<int64_t>::max(), minY = minX;
  int64_t maxX = std::numeric_limits<int64_t>::min(), maxY = maxX;
  // True only while no point has been added, since Add makes every minimum no larger than its
  // maximum.
  bool Empty() const { return minX > maxX; }
  void Add(check::MapPoint p) {
    minX = std::min<int64_t>(minX, p.x);
    maxX = std::max<int64_t>(maxX, p.x);
    minY = std::min<int64_t>(minY, p.y);
    maxY = std::max<int64_t>(maxY, p.y);
  }
  // Every point that was added lies inside the frame, so the difference is never negative and
  // adding 50 before dividing by 100 rounds to the nearest unit: a difference of 1249 gives 12 and
  // 1250 gives 13. SVG's y grows downward, so Y counts from maxY and a larger p.y lands higher on
  // the page.
  int64_t X(check::MapPoint p) const { return (p.x - minX + 50) / 100; }
  int64_t Y(check::MapPoint p) const { return (maxY - p.y + 50) / 100; }
};

// Rings as one path: absolute first vertex, relative moves after it.
void AppendRings(std::string& out, const MapFrame& frame,
                 const std::vector<std::span<const check::MapPoint>>& rings) {
  for (std::span<const check::MapPoint> ring : rings) {
    // Each ring must have at least one vertex, as front() is read. The deltas that follow are
    // taken between rounded positions, so rounding never accumulates along the ring and each
    // vertex lands exactly on its own rounded place.
    int64_t x = frame.X(ring.front()), y = frame.Y(ring.front());
    out.push_back('M');
    toolkit::AppendInt(out, x);
    out.push_back(' ');
    toolkit::AppendInt(out, y);
    // After 'l', every following pair is a further relative line: vertices at (10,5), (12,5) and
    // (12,8) give "M10 5l2 0 0 3z".
    out.push_back('l');
    for (size_t i = 1; i < ring.size(); ++i) {
      const int64_t nx = frame.X(ring[i]), ny = frame.Y(ring[i]);
      // No space goes before the first pair, since the 'l' already separates it; AppendInt writes
      // the sign of a negative delta, which also parses as a separator.
      if (i > 1) out.push_back(' ');
      toolkit::AppendInt(out, nx - x);
      out.push_back(' ');
      toolkit::AppendInt(out, ny - y);
      x = nx;
      y = ny;
    }
    // 'z' closes each ring back to its first vertex, so the closing edge needs no vertex of its
    // own.
    out.push_back('z');
  }
}

// Paths of at most this many rings, so that the browser skips those out of view.
constexpr size_t kRingsPerPath = 2000;

// Writes, in ring order, only the rings whose Changed flag equals changed, in path elements of up
// to kRingsPerPath rings each. For example, 4500 matching rings give paths of 2000, 2000 and 500
// rings, and no matching ring gives no path.
void AppendPaths(std::string& out, const MapFrame& frame, const MapRings& rings, const char* className,
                 bool changed) {
  std::vector<std::span<const check::MapPoint>> chunk;
  // An empty chunk writes nothing, so the final flush after an exact multiple of kRingsPerPath
  // adds no empty path.
  auto flush = [&] {
    if (chunk.empty()) return;
    out.append("<path class=\"").append(className).append("\" d=\"");
    AppendRings(out, frame, chunk);
    out.append("\"/>\n");
    chunk.clear();
  };
  for (size_t ring = 0; ring < rings.size(); ++ring) {
    if (rings.Changed(ring) != changed) continue;
    chunk.push_back(rings.Ring(ring));
    if (chunk.size() == kRingsPerPath) flush();
  }
  flush();
}

// Sizes are in map units, one more than the span: a span of 123456 gives 1235. The margin is at
// least 20 units, otherwise a fortieth of the longer side (100 for a side of 4000). A viewBox
// starting at minus the margin leaves that margin on all four sides.
void AppendMap(std::string& out, const Comparison& comparison, const MapFrame& frame) {
  // The frame is empty only when neither delivery has a ring place and no change has a place. No
  // svg is written then, and the script finds no #map element and skips all of its map code.
  if (frame.Empty()) {
    out.append("<p class=\"note\">地図に置ける変更はありません。</p>\n");
    return;
  }
  const int64_t width = (frame.maxX - frame.minX) / 100 + 1, height = (frame.maxY - frame.minY) / 100 + 1;
  const int64_t margin = std::max<int64_t>(20, std::max(width, height) / 40);
  out.append("<svg id=\"map\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"");
  for (int64_t value : {-margin, -margin, width + 2 * margin, height + 2 * margin}) {
    toolkit::AppendInt(out, value);
    out.push_back(' ');
  }
  // Drops the space left after the fourth viewBox value.
  out.pop_back();
  out.append("\" preserveAspectRatio=\"xMidYMid meet\">\n<g id=\"parcels\">\n");
  // Later elements paint over earlier ones: the unchanged new parcels go at the bottom, the
  // changed old ones above them, and the changed new ones on top. Old parcels that did not change
  // are never drawn, which matches the legend.
  AppendPaths(out, frame, comparison.newRings, "new", false);
  AppendPaths(out, frame, comparison.oldRings, "old", true);
  AppendPaths(out, frame, comparison.newRings, "new changed", true);
  // The markers group and the halo start empty; the script fills the markers from the data rows
  // and sets the halo when a row is selected. Both come after the parcels, so they paint above
  // them.
  out.append("</g>\n<g id=\"markers\"></g>\n<path id=\"halo\" d=\"\"/>\n</svg>\n");
}

void AppendText(std::string& out, const std::string& cp932) { report::AppendHtmlCp932(out, cp932); }

// kinds and targets are written as [key, name] pairs in enum order, so a row's kind and target
// numbers index them directly; the script reads the name as data.kinds[row[0]][1].
void AppendData(std::string& out, const Comparison& comparison, const MapFrame& frame) {
  out.append("<script type=\"application/json\" id=\"report-data\">{\"kinds\":[");
  for (size_t kind = 0; kind < kChangeKinds; ++kind) {
    if (kind > 0) out.push_back(',');
    out.append("[\"").append(ChangeKindKey(static_cast<ChangeKind>(kind))).append("\",");
    report::AppendJsonCp932(out, ChangeKindName(static_cast<ChangeKind>(kind)), kScript);
    out.push_back(']');
  }
  out.append("],\"targets\":[");
  for (size_t target = 0; target < kTargets; ++target) {
    if (target > 0) out.push_back(',');
    out.append("[\"").append(TargetKey(static_cast<Target>(target))).append("\",");
    report::AppendJsonCp932(out, TargetName(static_cast<Target>(target)), kScript);
    out.push_back(']');
  }
  out.append("],\"request\":").append(comparison.hadRequest ? "true" : "false").append(",\"rows\":[");
  // Fields of a row: kind, target, oaza, koaza, lot, point, field, old, new, file, old line, new line,
  // X座標, Y座標, content, place on the map ([x, y] or 0), flags (1 beyond the 公差, 2 unrequested, 4 a
  // change of the data).
  bool first = true;
  // The script reads each row by position: texts at 2 to 8, the file at 9, lines at 10 and 11,
  // coordinates at 12 and 13, content at 14, place at 15 and flags at 16. The appends below must
  // keep that order. Rows follow comparison.changes, and the script numbers them from 1.
  for (const Change& change : comparison.changes) {
    out.append(first ? "\n[" : ",\n[");
    first = false;
    toolkit::AppendInt(out, static_cast<int64_t>(change.kind));
    out.push_back(',');
    toolkit::AppendInt(out, static_cast<int64_t>(change.target));
    for (const std::string* text : {&change.key.oaza, &change.key.koaza, &change.key.lot, &change.pointName,
                                    &change.field, &change.oldValue, &change.newValue}) {
      out.push_back(',');
      report::AppendJsonCp932(out, *text, kScript);
    }
    out.push_back(',');
    report::AppendJsonCp932(out, FileNameOf(change, comparison), kScript);
    // A line of 0 is written as 0, and the script shows it as an empty cell.
    for (uint32_t line : {change.oldLine, change.newLine}) {
      out.push_back(',');
      toolkit::AppendInt(out, line);
    }
    // The X座標 column gets place->y and the Y座標 column gets place->x, each as a string. Without a
    // place, two empty strings keep every later field at its index.
    if (change.place) {
      out.append(",\"");
      report::AppendMetres(out, change.place->y);
      out.append("\",\"");
      report::AppendMetres(out, change.place->x);
      out.append("\",");
    } else {
      out.append(",\"\",\"\",");
    }
    report::AppendJsonCp932(out, change.content, kScript);
    // The place is written as an array in map units, or 0 when there is none. The script tests it
    // for truth, and any array, even [0,0], counts as present. Because WriteComparisonHtml adds
    // every change's place to the frame, the frame is never empty when a place exists.
    if (change.place && !frame.Empty()) {
      out.append(",[");
      toolkit::AppendInt(out, frame.X(*change.place));
      out.push_back(',');
      toolkit::AppendInt(out, frame.Y(*change.place));
      out.push_back(']');
    } else {
      out.append(",0");
    }
    out.push_back(',');
    // A change that is beyond the tolerance and is also a data change gets 1|4 = 5. The script
    // tests bit 4 for the default "data" filter and the quiet style, and bit 2 for the unrequested
    // filter and label.
    toolkit::AppendInt(out, (change.beyondTolerance ? 1 : 0) | (change.unrequested ? 2 : 0) |
                                (IsDataChange(change) ? 4 : 0));
    out.push_back(']');
  }
  out.append("]}</script>\n");
}

}  // namespace

// The page's style and script, at the end of this file.
extern const std::string_view kComparisonStyle;
// A const at namespace scope would have internal linkage; these extern declarations give both
// strings external linkage and let the definitions at the end of the file be used here.
extern const std::string_view kComparisonScript;

// The frame takes in every ring place of both deliveries and every change's place before anything
// is written, because the viewBox and the rows' map positions are both measured against it.
void WriteComparisonHtml(toolkit::OutputFile& html, const Comparison& comparison) {
  MapFrame frame;
  for (const MapRings* rings : {&comparison.newRings, &comparison.oldRings}) {
    for (const check::MapPoint& point : rings->Places()) frame.Add(point);
  }
  for (const Change& change : comparison.changes) {
    if (change.place) frame.Add(*change.place);
  }
  std::string& out = html.Buffer();
  out.append(
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>比較結果 ");
  // Data texts reach the markup only through AppendText, as character references.
  AppendText(out, comparison.newName);
  out.append("</title>\n<style>")
      .append(kComparisonStyle)
      .append("</style>\n</head>\n<body>\n<header>\n<h1>比較結果: ");
  AppendText(out, comparison.newName);
  out.append("</h1>\n<p id=\"deliveries\"><span class=\"old-mark\">旧</span> ");
  AppendText(out, comparison.oldDataSet);
  // The old name is shown only when it differs from the new one, which already heads the page.
  if (comparison.oldName != comparison.newName) {
    out.append(" (");
    AppendText(out, comparison.oldName);
    out.append(")");
  }
  out.append(" → <span class=\"new-mark\">新</span> ");
  AppendText(out, comparison.newDataSet);
  out.append("　変更 <b>");
  // The header counts comparison.dataChanges. Rows without the data-change flag are in the data as
  // well, but the script hides them under the default "data" filter.
  toolkit::AppendInt(out, static_cast<int64_t>(comparison.dataChanges));
  out.append("</b> 件");
  if (comparison.hadRequest) {
    out.append("（うち依頼外の変更 <b>");
    toolkit::AppendInt(out, static_cast<int64_t>(comparison.unrequested));
    out.append("</b> 件）");
  }
  out.append(
      "</p>\n</header>\n<main>\n<section id=\"list-section\">\n<div class=\"filters\">\n"
      "<label>対象 <select id=\"filter-target\"><option value=\"\">すべて</option></select></label>\n"
      "<label>変更種別 <select id=\"filter-kind\"><option value=\"\">すべて</option></select></label>\n"
      "<label>表示 <select id=\"filter-show\"><option value=\"data\">データの変更</option>"
      "<option value=\"\">すべての行</option>");
  // This option is written only with a request; it is the only one that filters on the unrequested
  // bit.
  if (comparison.hadRequest) out.append("<option value=\"unrequested\">依頼外の変更</option>");
  out.append(
      "</select></label>\n<span id=\"shown-count\"></span>\n</div>\n"
      "<table id=\"changes\"><thead><tr><th>番号</th><th>変更種別</th><th>対象</th><th>大字コード</th>"
      "<th>小字コード</th><th>地番</th><th>筆界点名称</th><th>項目</th><th>旧</th><th>新</th><th>ファイル</th>"
      "<th>旧の行</th><th>新の行</th><th>X座標</th><th>Y座標</th><th>内容</th></tr></thead>\n<tbody></tbody></table>\n"
      "<button id=\"more\" type=\"button\" hidden></button>\n</section>\n<section id=\"map-section\">\n"
      "<div class=\"map-tools\"><button type=\"button\" id=\"zoom-in\">＋</button>"
      "<button type=\"button\" id=\"zoom-out\">－</button><button type=\"button\" id=\"zoom-all\">全体</button>"
      "<span class=\"legend\"><span class=\"old-mark\">旧の筆（変わったもの）</span><span class=\"new-mark\">新の筆</span>"
      "<span class=\"changed-mark\">変わった筆</span></span></div>\n");
  AppendMap(out, comparison, frame);
  out.append(
      "<p class=\"note\">ホイールで拡大・縮小、ドラッグで移動します。行を選ぶと、その場所を地図の中央に示します。</p>\n"
      "</section>\n</main>\n");
  // The inline script runs as it is parsed, so the data element and the map must come before it in
  // the page for getElementById to find them.
  AppendData(out, comparison, frame);
  out.append("<script>").append(kComparisonScript).append("</script>\n</body>\n</html>");
  html.EndLine();
}

// System fonts only: the page must look right without any download.
const std::string_view kComparisonStyle = R"css(
* { box-sizing: border-box; }
body { margin: 0; color: #222; background: #f3f4f6; font-size: 14px;
  font-family: "Meiryo", "Yu Gothic UI", "Yu Gothic", "Hiragino Sans", "Noto Sans CJK JP", sans-serif; }
header { background: #2d3e50; color: #fff; padding: 10px 16px; }
h1 { font-size: 20px; margin: 0 0 4px; }
header p { margin: 0; }
main { padding: 12px 16px; display: grid; grid-template-columns: minmax(0, 3fr) minmax(0, 2fr); gap: 12px;
  align-items: start; }
@media (max-width: 1000px) { main { grid-template-columns: minmax(0, 1fr); } }
section { background: #fff; border: 1px solid #d5d8dc; border-radius: 4px; padding: 10px 12px; }
#list-section { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; font-size: 13px; }
th, td { border: 1px solid #d5d8dc; padding: 3px 6px; text-align: left; vertical-align: top; white-space: nowrap; }
th { background: #eef1f4; position: sticky; top: 0; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
td.long { white-space: pre-wrap; min-width: 8em; max-width: 24em; overflow-wrap: anywhere; }
tbody tr { cursor: pointer; }
tbody tr:hover { background: #eef5ff; }
tbody tr.selected { background: #fff1b8; }
tr.beyond td.content { color: #c00; font-weight: bold; }
tr.unrequested td:first-child { border-left: 4px solid #c0392b; }
tr.quiet { color: #777; }
.filters { margin-bottom: 8px; display: flex; flex-wrap: wrap; gap: 6px 16px; align-items: center; }
.filters select, #more, .map-tools button { font: inherit; }
#map-section { position: sticky; top: 8px; }
.map-tools { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; margin-bottom: 6px; }
.legend { margin-left: auto; display: flex; gap: 10px; font-size: 12px; }
.legend span::before { content: "\25A0"; margin-right: 3px; }
.old-mark::before, .old-mark { color: #9aa0a6; }
.new-mark::before { color: #2a7ab8; }
.changed-mark::before { color: #e67e00; }
header .old-mark, header .new-mark { color: #fff; font-weight: bold; }
#map { display: block; width: 100%; height: calc(100vh - 160px); min-height: 300px; background: #fbfbf7;
  border: 1px solid #c8ccd0; cursor: grab; touch-action: none; --scale: 1; }
.new { fill: none; stroke: #2a7ab8; stroke-width: calc(0.7px * var(--scale)); }
.new.changed { fill: #e67e00; fill-opacity: 0.3; stroke: #b85c00; stroke-width: calc(1.4px * var(--scale)); }
.old { fill: none; stroke: #9aa0a6; stroke-width: calc(2px * var(--scale));
  stroke-dasharray: calc(5px * var(--scale)) calc(3px * var(--scale)); }
.marker { stroke-width: calc(9px * var(--scale)); stroke-linecap: round; stroke: #d62728; cursor: pointer; }
.marker.quiet { stroke: #7f8c8d; }
.marker.finding { stroke: #8e44ad; }
#halo { fill: none; stroke: #111; stroke-width: calc(18px * var(--scale)); stroke-linecap: round; pointer-events: none; }
.note { color: #666; font-size: 12px; margin: 6px 0 0; }
)css";

// The list (filters, pages of rows) and the map (zoom, pan, the selected
// change). Texts of the data only ever become text nodes.
const std::string_view kComparisonScript = R"js(
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('report-data').textContent);
  var rows = data.rows;
  var PAGE = 500;
  var MARKERS = 50000;
  var targetFilter = document.getElementById('filter-target');
  var kindFilter = document.getElementById('filter-kind');
  var showFilter = document.getElementById('filter-show');
  var body = document.querySelector('#changes tbody');
  var more = document.getElementById('more');
  var count = document.getElementById('shown-count');
  var map = document.getElementById('map');
  var markers = document.getElementById('markers');
  var halo = document.getElementById('halo');
  var visible = [], shown = 0, selected = -1;

  function addOptions(select, names, used) {
    names.forEach(function (name, index) {
      if (!used[index]) return;
      var option = document.createElement('option');
      option.value = String(index);
      option.textContent = name[1] + ' (' + used[index] + ')';
      select.appendChild(option);
    });
  }
  var usedTargets = {}, usedKinds = {};
  rows.forEach(function (row) {
    usedTargets[row[1]] = (usedTargets[row[1]] || 0) + 1;
    usedKinds[row[0]] = (usedKinds[row[0]] || 0) + 1;
  });
  addOptions(targetFilter, data.targets, usedTargets);
  addOptions(kindFilter, data.kinds, usedKinds);

  function passes(i) {
    var row = rows[i];
    if (targetFilter.value !== '' && row[1] !== +targetFilter.value) return false;
    if (kindFilter.value !== '' && row[0] !== +kindFilter.value) return false;
    if (showFilter.value === 'data' && !(row[16] & 4)) return false;
    if (showFilter.value === 'unrequested' && !(row[16] & 2)) return false;
    return true;
  }

  function cell(tr, text, className) {
    var td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    tr.appendChild(td);
  }

  function makeRow(i) {
    var row = rows[i];
    var tr = document.createElement('tr');
    tr.setAttribute('data-index', String(i));
    var classes = [];
    if (row[16] & 1) classes.push('beyond');
    if (row[16] & 2) classes.push('unrequested');
    if (!(row[16] & 4)) classes.push('quiet');
    if (i === selected) classes.push('selected');
    tr.className = classes.join(' ');
    cell(tr, String(i + 1), 'n');
    cell(tr, data.kinds[row[0]][1]);
    cell(tr, data.targets[row[1]][1]);
    for (var f = 2; f <= 6; ++f) cell(tr, row[f]);
    cell(tr, row[7], 'long');
    cell(tr, row[8], 'long');
    cell(tr, row[9]);
    cell(tr, row[10] ? String(row[10]) : '', 'n');
    cell(tr, row[11] ? String(row[11]) : '', 'n');
    cell(tr, row[12], 'n');
    cell(tr, row[13], 'n');
    cell(tr, (row[16] & 2 ? '依頼外の変更: ' : '') + row[14], 'long content');
    return tr;
  }

  function showRows(upTo) {
    for (; shown < Math.min(upTo, visible.length); ++shown) body.appendChild(makeRow(visible[shown]));
    count.textContent = rows.length + ' 行中 ' + visible.length + ' 行' +
        (shown < visible.length ? '（先頭の ' + shown + ' 行を表示）' : '');
    more.hidden = shown >= visible.length;
    more.textContent = 'さらに表示（残り ' + (visible.length - shown) + ' 行）';
  }

  function drawMarkers() {
    if (!map) return;
    while (markers.firstChild) markers.removeChild(markers.firstChild);
    var drawn = 0;
    visible.forEach(function (i) {
      var place = rows[i][15];
      if (!place || drawn >= MARKERS) return;
      ++drawn;
      var line = document.createElementNS('http://www.w3.org/2000/svg', 'path');
      line.setAttribute('d', 'M' + place[0] + ' ' + place[1] + 'h0');
      var className = 'marker';
      if (rows[i][1] === 7 || rows[i][1] === 8) className += ' finding';
      if (!(rows[i][16] & 4)) className += ' quiet';
      line.setAttribute('class', className);
      line.setAttribute('data-index', String(i));
      markers.appendChild(line);
    });
  }

  function refresh() {
    visible = [];
    for (var i = 0; i < rows.length; ++i) if (passes(i)) visible.push(i);
    body.textContent = '';
    shown = 0;
    showRows(PAGE);
    drawMarkers();
  }

  // --- the map -------------------------------------------------------------------------------
  var whole = map ? map.getAttribute('viewBox').split(' ').map(Number) : null;
  var view = whole ? whole.slice() : null;
  function setView(v) {
    view = v;
    map.setAttribute('viewBox', v.join(' '));
    var rect = map.getBoundingClientRect();
    var scale = Math.max(v[2] / Math.max(rect.width, 1), v[3] / Math.max(rect.height, 1));
    map.style.setProperty('--scale', String(scale));
  }
  function zoom(factor, cx, cy) {
    var w = view[2] * factor, h = view[3] * factor;
    setView([cx - (cx - view[0]) * factor, cy - (cy - view[1]) * factor, w, h]);
  }
  function centre() { return [view[0] + view[2] / 2, view[1] + view[3] / 2]; }
  function toMap(event) {
    var rect = map.getBoundingClientRect();
    var scale = Math.max(view[2] / rect.width, view[3] / rect.height);
    var offsetX = (rect.width * scale - view[2]) / 2, offsetY = (rect.height * scale - view[3]) / 2;
    return [view[0] - offsetX + (event.clientX - rect.left) * scale, view[1] - offsetY + (event.clientY - rect.top) * scale];
  }
  if (map) {
    setView(view);
    window.addEventListener('resize', function () { setView(view); });
    map.addEventListener('wheel', function (event) {
      event.preventDefault();
      var at = toMap(event);
      zoom(event.deltaY > 0 ? 1.25 : 0.8, at[0], at[1]);
    }, { passive: false });
    var drag = null;
    map.addEventListener('pointerdown', function (event) {
      drag = { x: event.clientX, y: event.clientY, view: view.slice(), moved: false };
      map.setPointerCapture(event.pointerId);
    });
    map.addEventListener('pointermove', function (event) {
      if (!drag) return;
      var rect = map.getBoundingClientRect();
      var scale = Math.max(view[2] / rect.width, view[3] / rect.height);
      var dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (Math.abs(dx) + Math.abs(dy) > 3) drag.moved = true;
      setView([drag.view[0] - dx * scale, drag.view[1] - dy * scale, view[2], view[3]]);
    });
    map.addEventListener('pointerup', function (event) {
      var wasDrag = drag && drag.moved;
      drag = null;
      if (wasDrag) return;
      var target = document.elementFromPoint(event.clientX, event.clientY);
      if (target && target.getAttribute && target.getAttribute('data-index') !== null)
        select(+target.getAttribute('data-index'), false);
    });
    document.getElementById('zoom-in').addEventListener('click', function () { var c = centre(); zoom(0.5, c[0], c[1]); });
    document.getElementById('zoom-out').addEventListener('click', function () { var c = centre(); zoom(2, c[0], c[1]); });
    document.getElementById('zoom-all').addEventListener('click', function () { setView(whole.slice()); });
  }

  function select(i, moveMap) {
    selected = i;
    body.querySelectorAll('tr.selected').forEach(function (tr) { tr.classList.remove('selected'); });
    var tr = body.querySelector('tr[data-index="' + i + '"]');
    if (tr) {
      tr.classList.add('selected');
      if (!moveMap) tr.scrollIntoView({ block: 'nearest' });
    }
    var place = rows[i][15];
    if (!map) return;
    halo.setAttribute('d', place ? 'M' + place[0] + ' ' + place[1] + 'h0' : '');
    if (place && moveMap) {
      var size = Math.min(Math.max(view[2], view[3]), 1000);
      setView([place[0] - size / 2, place[1] - size / 2, size, size]);
    }
  }

  body.addEventListener('click', function (event) {
    var tr = event.target.closest('tr');
    if (tr) select(+tr.getAttribute('data-index'), true);
  });
  more.addEventListener('click', function () { showRows(shown + PAGE); });
  [targetFilter, kindFilter, showFilter].forEach(function (select) { select.addEventListener('change', refresh); });
  refresh();
})();
)js";

}  // namespace velmaran::compare

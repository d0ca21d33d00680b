#include "check/report_html_assets.h"

namespace velmaran::check {

// System fonts only: the page must look right without any download.
const std::string_view kHtmlReportStyle = R"css(
:root { --error: #d62728; --warning: #e67e00; --info: #1f77b4; }
* { box-sizing: border-box; }
body { margin: 0; color: #222; background: #f3f4f6; font-size: 14px;
  font-family: "Meiryo", "Yu Gothic UI", "Yu Gothic", "Hiragino Sans", "Noto Sans CJK JP", sans-serif; }
header { background: #2d3e50; color: #fff; padding: 10px 16px; }
h1 { font-size: 20px; margin: 0 0 4px; font-weight: bold; }
h1 .data-set { font-size: 14px; font-weight: normal; margin-left: 8px; color: #cfd8e0; }
h2 { font-size: 16px; margin: 0 0 8px; }
#totals { margin: 0; }
#totals b { font-size: 17px; margin: 0 2px; }
main { padding: 12px 16px; display: grid; grid-template-columns: minmax(0, 3fr) minmax(0, 2fr); gap: 12px;
  align-items: start; }
@media (max-width: 1000px) { main { grid-template-columns: minmax(0, 1fr); } }
section { background: #fff; border: 1px solid #d5d8dc; border-radius: 4px; padding: 10px 12px; margin-bottom: 12px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #d5d8dc; padding: 3px 6px; text-align: left; vertical-align: top; }
th { background: #eef1f4; white-space: nowrap; font-weight: bold; }
.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
#summary td.zero { color: #aaa; }
#summary a { color: inherit; font-weight: bold; }
th.e, span.e, .sev.e { color: var(--error); }
th.w, span.w, .sev.w { color: var(--warning); }
th.i, span.i, .sev.i { color: var(--info); }
.filters { margin-bottom: 8px; display: flex; flex-wrap: wrap; gap: 6px 16px; align-items: center; }
.filters select { font: inherit; max-width: 22em; }
#findings { width: 100%; font-size: 13px; }
#list-section { overflow-x: auto; }
#findings td { white-space: nowrap; }
#findings td.item { white-space: normal; min-width: 7em; }
#findings td.message { white-space: normal; min-width: 12em; }
#findings thead th { position: sticky; top: 0; z-index: 1; }
#findings th[data-key] { cursor: pointer; user-select: none; }
#findings th.asc::after { content: " \25B2"; font-size: 10px; }
#findings th.desc::after { content: " \25BC"; font-size: 10px; }
#findings tbody tr { cursor: pointer; }
#findings tbody tr:hover { background: #eef5ff; }
#findings tbody tr.selected { background: #fff1b8; }
#more { margin-top: 8px; font: inherit; }
#map-section { position: sticky; top: 8px; margin-bottom: 0; }
.map-tools { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; margin-bottom: 6px; }
.map-tools button { font: inherit; min-width: 3em; }
.legend { margin-left: auto; display: flex; gap: 10px; }
.legend span::before { content: "\25CF"; margin-right: 3px; }
#map { display: block; width: 100%; height: calc(100vh - 370px); min-height: 300px; background: #fbfbf7; border: 1px solid #c8ccd0;
  cursor: grab; touch-action: none; }
.note { color: #666; font-size: 12px; margin: 6px 0 0; }
#detail { margin-top: 8px; min-height: 4em; }
#detail dl { display: grid; grid-template-columns: max-content 1fr; gap: 2px 10px; margin: 0; }
#detail dt { color: #666; }
#detail dd { margin: 0; overflow-wrap: anywhere; }
/* Strokes are given in screen pixels times --scale, the map units a pixel spans, which the
   script sets at every zoom: they keep their width on screen. (vector-effect:
   non-scaling-stroke would do the same, at several times the drawing cost.) */
#map { --scale: 1; --marker: 9px; }
.outline { fill: none; stroke: #8c96a0; stroke-width: calc(0.6px * var(--scale)); pointer-events: none; }
.parcel { stroke-width: calc(1.2px * var(--scale)); fill-opacity: 0.35; cursor: pointer; }
.parcel.e { fill: var(--error); stroke: #8b1a1a; }
.parcel.w { fill: var(--warning); stroke: #8a4b00; }
.parcel.i { fill: var(--info); stroke: #0d3d63; }
.parcel.merged { pointer-events: none; }
.parcel.selected { fill-opacity: 0.6; stroke: #000; stroke-width: calc(3px * var(--scale)); }
.marker { fill: none; stroke-width: calc(var(--marker) * var(--scale)); stroke-linecap: round; }
.marker.e { stroke: var(--error); }
.marker.w { stroke: var(--warning); }
.marker.i { stroke: var(--info); }
.marker.selected { stroke-width: calc(13px * var(--scale)); pointer-events: none; }
#halo { fill: none; stroke: #111; stroke-width: calc(20px * var(--scale)); stroke-linecap: round;
  pointer-events: none; }
)css";

}  // namespace velmaran::check

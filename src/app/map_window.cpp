#include "app/map_window.h"

#include <span>
#include <string>
#include <string_view>

#include "toolkit/cp932.h"

namespace velmaran {
namespace {

// The label clauses of the map window for the control points (their names)
// and for the parcels (their lot numbers), each after its "Layer <n>" line.
constexpr std::string_view kControlPointLabels[] = {
    "    Display Graphic",
    "    Global   Symbol (35,0,12)",
    "    Label Line Arrow Position Above Right Font (\"ＭＳ ゴシック\",0,12,16711680) Pen (1,2,0)",
    "      With 図根点名称",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
};
constexpr std::string_view kParcelLabels[] = {
    "    Display Graphic",
    "    Global   Symbol (35,0,12)",
    "    Label Line None Position Center Font (\"ＭＳ 明朝\",0,14,255) Pen (1,2,0)",
    "      With 地番",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
};

}  // namespace

// A label block names a column of its own table, so it is written for the
// position that table has in the list, and not at all when the table is
// missing: a block on another table would name a column that table lacks,
// which MapInfo refuses.
void WriteMapWindow(Run& run) {
  if (run.MapTableList.empty()) return;
  OutputFile& workspace = run.WorkspaceFile;
  workspace.Line("Map From " + run.MapTableList);
  const int controlPoints = run.MapLayerPosition("Tcp");
  const int parcels = run.MapLayerPosition("Pol");
  if (controlPoints == 0 && parcels == 0) return;
  workspace.Line("Set Map");
  const auto labelBlock = [&](int position, std::span<const std::string_view> lines) {
    if (position == 0) return;
    workspace.Line("  Layer " + std::to_string(position));
    for (std::string_view line : lines) workspace.Line(Sjis(line));
  };
  labelBlock(controlPoints, kControlPointLabels);
  labelBlock(parcels, kParcelLabels);
}

}  // namespace velmaran

#include "app/workspace_file.h"

#include <span>
#include <string>
#include <string_view>

#include "toolkit/cp932.h"
#include "toolkit/layer_files.h"

namespace velmaran::app {
namespace {

// The label clauses of the map window for the control points (their names),
// for the parcels (their lot numbers) and for the check's findings (their
// numbers in the reports), each after its "Layer <n>" line.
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

constexpr std::string_view kFindingLabels[] = {
    "    Display Graphic",
    "    Label Line Arrow Position Above Right Font (\"ＭＳ ゴシック\",0,10,0) Pen (1,2,0)",
    "      With 番号",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
};

// "Map From" and the tables the run listed, then the label blocks of the
// tables that have one; nothing without a geometry table. A label block names
// a column of its own table, so it is written for the position that table has
// in the list, and not at all when the table is missing: a block on another
// table would name a column that table lacks, which MapInfo refuses.
void WriteMapWindow(toolkit::OutputFile& workspace, const run::Run& run) {
  if (run.mapLayers.empty()) return;
  workspace.Line("Map From " + run.MapTableList());
  const int controlPoints = run.MapLayerPosition("Tcp");
  const int parcels = run.MapLayerPosition("Pol");
  const int findings = run.MapLayerPosition("Check");
  if (controlPoints == 0 && parcels == 0 && findings == 0) return;
  workspace.Line("Set Map");
  const auto labelBlock = [&](int position, std::span<const std::string_view> lines) {
    if (position == 0) return;
    workspace.Line("  Layer " + std::to_string(position));
    for (std::string_view line : lines) workspace.Line(toolkit::Sjis(line));
  };
  labelBlock(findings, kFindingLabels);
  labelBlock(controlPoints, kControlPointLabels);
  labelBlock(parcels, kParcelLabels);
}

}  // namespace

void WriteImportLine(toolkit::OutputFile& workspace, std::string_view prefix, std::string_view layer) {
  std::string& out = workspace.Buffer();
  out.append("Import \"").append(toolkit::LayerFileName("", prefix, layer, ".mif"));
  out.append("\" Type \"MIF\" Into \"").append(toolkit::LayerFileName("", prefix, layer, ".TAB"));
  out.append("\" Overwrite");
  workspace.EndLine();
}

void WriteWorkspace(toolkit::OutputFile& workspace, const run::Run& run) {
  workspace.Line("!Workspace");
  workspace.Line("!Version 300");
  workspace.Line("!Charset WindowsJapanese");
  for (const std::string& layer : run.importedLayers)
    WriteImportLine(workspace, run.names.tablePrefix, layer);
  WriteMapWindow(workspace, run);
}

}  // namespace velmaran::app

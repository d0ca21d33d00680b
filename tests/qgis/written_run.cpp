/*
 * Rebuilds the description of a QGIS project from the files a finished conversion left on disk.
 * ReadWrittenRun reads the workspace line by line: each Import line whose file name ends in a
 * known layer name becomes a layer, in file order, and the "Map From" line lists the map's layers,
 * which are matched back to those layers by name. The .mif of the first map layer is then opened,
 * and its first CoordSys line sets the zone and the district's rectangle. Every path is CP932 and
 * is opened through NativePath.
 */
#include "written_run.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "layers/coord_sys_tables.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/layer_files.h"
#include "toolkit/run_error.h"

namespace velmaran::testing {
namespace {

// Opens in binary and strips a trailing '\r' itself, so CRLF and LF files give the same lines. A
// file that cannot be opened throws a RunError built from errno.
std::vector<std::string> ReadLines(const std::string& cp932Path) {
  std::ifstream in(NativePath(cp932Path), std::ios::binary);
  if (!in) throw RunError(IoErrorMessage(cp932Path, errno));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The layer names, longest first, so that "AMap" is tried before "Map".
std::vector<std::string_view> LayerNamesLongestFirst() {
  std::vector<std::string_view> names;
  for (QgisTable table :
       {QgisTable::Hed, QgisTable::Tcp, QgisTable::Pnt, QgisTable::Atr, QgisTable::AMap, QgisTable::Pol,
        QgisTable::PLin, QgisTable::Cos, QgisTable::Und, QgisTable::Lin, QgisTable::Map}) {
    names.push_back(LayerNameOf(table));
  }
  // The sort is stable, so names of the same length keep the order they are listed in above.
  std::stable_sort(names.begin(), names.end(), [](auto a, auto b) { return a.size() > b.size(); });
  return names;
}

// Import "<folder>/<prefix><layer>.mif" Type "MIF" Into ...
std::optional<QgisLayer> ImportedLayer(std::string_view line) {
  constexpr std::string_view kImport = "Import \"";
  if (!StartsWith(line, kImport)) return std::nullopt;
  const size_t end = line.find('"', kImport.size());
  // When the closing quote is missing, end is npos and the substring runs to the end of the line.
  const std::string file = FilePart(line.substr(kImport.size(), end - kImport.size()));
  const std::string base = RemoveExtension(file);
  for (std::string_view layer : LayerNamesLongestFirst()) {
    // Suffix match on the base name: for "DAtr.mif" the base is "DAtr", the layer is "Atr" and the
    // prefix is "D". The first layer that matches wins.
    if (base.size() >= layer.size() && base.compare(base.size() - layer.size(), layer.size(), layer) == 0) {
      const std::string prefix = base.substr(0, base.size() - layer.size());
      return QgisLayer{*TableOfLayer(layer), PrefixDigitName(prefix) + std::string(layer), file};
    }
  }
  return std::nullopt;
}

// "A,B" gives {"A","B"}. A trailing comma adds nothing, because the list is then empty. "A,,B"
// keeps an empty middle name. Names are not trimmed.
std::vector<std::string> SplitCommas(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    names.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

// The zone whose clause the CoordSys line names, and its Bounds.
void ReadCoordSys(const std::string& cp932MifPath, QgisProjectInput& input) {
  for (const std::string& line : ReadLines(cp932MifPath)) {
    if (!StartsWith(line, "CoordSys ")) continue;
    const size_t bounds = line.find(" Bounds (");
    // The clause lies between "CoordSys " (9 characters) and " Bounds (".
    const std::string clause = line.substr(9, bounds - 9);
    // Every zone from 0 to 19 is tried with both datums. When several match, the last one is kept.
    // When none matches, input.zone is left as it was.
    for (int32_t zone = 0; zone <= 19; ++zone) {
      for (int32_t datum : {1, 2}) {
        if (CoordSysClause(zone, datum) == clause) input.zone = PlaneZone{zone, datum};
      }
    }
    LayerExtent extent;
    std::istringstream numbers(line.substr(bounds + 9));
    char punctuation;
    // Reads "(a, b) (c, d)". Each pair is taken as Y then X, and the two punctuation reads in the
    // middle consume ") (".
    numbers >> extent.MinY >> punctuation >> extent.MinX >> punctuation >> punctuation >> extent.MaxY >>
        punctuation >> extent.MaxX;
    // The extent is set only when all four numbers were read.
    if (numbers) input.extent = DistrictRectangle(extent);
    return;
  }
}

}  // namespace

QgisProjectInput ReadWrittenRun(const std::string& cp932WorkspacePath, const MapStyles& styles) {
  QgisProjectInput input;
  input.styles = styles;
  input.title = RemoveExtension(FilePart(cp932WorkspacePath));
  std::vector<std::string> mapNames;
  for (const std::string& line : ReadLines(cp932WorkspacePath)) {
    if (auto layer = ImportedLayer(line)) input.layers.push_back(*layer);
    // A later "Map From" line replaces an earlier one.
    if (StartsWith(line, "Map From ")) mapNames = SplitCommas(std::string_view(line).substr(9));
  }
  // The map layers follow the order of the Map From list. A name held by several layers adds each
  // of their indexes.
  for (const std::string& name : mapNames) {
    for (size_t i = 0; i < input.layers.size(); ++i) {
      if (input.layers[i].name == name) input.mapLayers.push_back(i);
    }
  }
  // Without a map layer, the zone and extent keep their defaults.
  if (!input.mapLayers.empty()) {
    const std::string folder = FolderPart(cp932WorkspacePath);
    ReadCoordSys(folder + input.layers[input.mapLayers.front()].mifFile, input);
  }
  return input;
}

}  // namespace velmaran::testing

#pragma once
// The state of one conversion run: the names derived from the two names the
// user gave, the layers written and listed for the map window, and the extent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "registry/parcel_registry.h"
#include "registry/point_registry.h"
#include "run/plane_zone.h"
#include "run/progress.h"
#include "run/session.h"
#include "toolkit/input_feeds.h"
#include "toolkit/layer_extent.h"
#include "toolkit/layer_files.h"
#include "toolkit/record_reader.h"

namespace velmaran::run {

// The names of a run, all code page 932.
struct RunNames {
  std::string inputBase;      // header name without its extension, folder kept
  std::string tablePrefix;    // file part of inputBase
  std::string workspaceName;  // workspace name with the extension ".wor"
  std::string outputFolder;   // folder of the workspace, with its separator ("/out/", "C:")
};

// Derives the names. A RunError when a name has no file part, or when the
// table prefix could end its place in the workspace and start a command: it
// stands bare in the map window's list (toolkit/script_names.h). The folder
// may hold anything: no output names it (the workspace imports its layers by
// their names alone).
RunNames DeriveRunNames(std::string_view headerName, std::string_view workspaceName);

struct Run {
  Run(Progress& progress, RunNames runNames) : log(progress), names(std::move(runNames)) {}

  Progress& log;
  RunNames names;
  toolkit::DiskSpace* disk = nullptr;  // given to every output file the run creates
  toolkit::LayerExtent extent;
  toolkit::ReadTally recordsRead;  // what the run's readers have handed out
  // Records each input file's step read, by the file's extension (".pnt"), in
  // the order of the steps; a file that was not there has none.
  std::vector<std::pair<std::string, uint64_t>> recordsOfFile;
  // The size of each input file the layers read when it was opened, by its path.
  std::vector<std::pair<std::string, uint64_t>> bytesOfFile;
  // The files the layers share with other readers of the run (the check, the
  // extent's reading ahead); null when they read every file alone.
  toolkit::InputFeeds* feeds = nullptr;
  // The layers ("Tcp", "Pol", ...) in the order they were written (the
  // order of the workspace's Import lines and the project's layers), and
  // those of the map window in the order of its list.
  std::vector<std::string> importedLayers;
  std::vector<std::string> mapLayers;
  // Boundary points by name, filled by the boundary point layer, and parcels
  // by key, filled by the parcel attribute layer: empty when the run starts,
  // and empty all through a run whose data set lacks their file.
  registry::PointRegistry points;
  registry::ParcelRegistry parcels;

  // The layers whose files are being written ("<prefix><layer>"): started and
  // not complete. A run that stops names them, as they are not written.
  std::vector<std::string> layersBeingWritten;

  // The name under which a layer's table is listed in the map window.
  std::string MapTableName(std::string_view layer) const;
  void AppendMapTable(std::string_view layer);
  // Lists the layer first in the map window, drawn over all others.
  void PutMapTableOnTop(std::string_view layer);
  // The map window's list: the listed tables' names, separated by commas.
  std::string MapTableList() const;
  // The position of the layer's table in the map table list, from 1 (the
  // number a "Layer" clause of the map window gives it); 0 when not listed.
  int MapLayerPosition(std::string_view layer) const;

  // The MIF coordinate system clause of the district header record converted
  // last; empty until one is (a header file without records leaves it so).
  std::string coordSysClause;
  // The zone and datum of that record; nullopt until one is converted.
  std::optional<PlaneZone> zone;
  // The district's name (its 地区名, else the municipality's) and its
  // creator, of that record: what a report of the run names.
  std::string districtName;
  std::string districtAuthor;

  // The coordinate system line every geometry layer of this run declares.
  toolkit::CoordSysLine CoordSys() const { return {coordSysClause, extent}; }

  // Warning: the file ended inside a counted group of records.
  void NoteEndInsideGroup(std::string_view cp932Path);

  // A layer's files are started, and are complete.
  void StartLayer(std::string_view layer);
  void FinishLayer(std::string_view layer);
};

}  // namespace velmaran::run

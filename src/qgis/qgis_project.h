#pragma once
// The QGIS project written beside a workspace: the same tables, the map's
// layers in the workspace's order, drawn and labelled as MapInfo draws them,
// in the coordinate system of the district's zone.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qgis/layer_drawing.h"
#include "qgis/plane_zone_crs.h"
#include "run/map_styles.h"
#include "toolkit/disk_space.h"
#include "toolkit/layer_extent.h"

namespace velmaran::qgis {

// One table the run wrote.
struct QgisLayer {
  QgisTable table = QgisTable::Hed;
  std::string name;     // code page 932: the table's name in the map window, e.g. "MIHONTcp"
  std::string mifFile;  // code page 932: its .mif file, relative to the project's folder
};

// A rectangle in map coordinates: x is the survey Y (easting), y the survey
// X (northing), in metres.
struct MapRectangle {
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;
};

struct QgisProjectInput {
  std::string title;  // code page 932
  // The tables in the order of the workspace's Import lines.
  std::vector<QgisLayer> layers;
  // The map window's tables, as indices into `layers` in the order of the
  // workspace's "Map From" list: the first is drawn on top. The other
  // tables go into a group of their own below the map's layers.
  std::vector<size_t> mapLayers;
  // The zone of the last district header record converted; nullopt when
  // none was. No EPSG system (local zone, none converted): no coordinate
  // system in the project.
  std::optional<run::PlaneZone> zone;
  // The view when the project opens; nullopt: QGIS's own choice.
  std::optional<MapRectangle> extent;
  run::MapStyles styles;
};

// The district's rectangle from the extent the geometry layers declare
// (which carries the margin of LayerExtent::kMargin); nullopt when it holds
// no coordinate.
std::optional<MapRectangle> DistrictRectangle(const toolkit::LayerExtent& declared);

// The project file's text (UTF-8). std::logic_error for an index in
// mapLayers that names no layer with geometry, or a table given twice.
std::string QgisProjectXml(const QgisProjectInput& input);

// Writes the project file; a RunError when it cannot be written.
void WriteQgisProject(const std::string& cp932Path, const QgisProjectInput& input,
                      toolkit::DiskSpace* disk = nullptr);

}  // namespace velmaran::qgis

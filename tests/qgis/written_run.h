#pragma once
// Reads back what a finished conversion wrote (the workspace and the first
// line of coordinates of its map layers) as the description of the QGIS
// project to write beside it. It stands in for the run's own call until the
// run writes the project itself.
#include <string>

#include "qgis/qgis_project.h"

namespace velmaran::testing {

// The workspace's Import lines give the layers and their order, its "Map
// From" line the map's layers, the CoordSys line of the first map layer the
// zone and the district's rectangle. A RunError when the workspace cannot be
// read.
QgisProjectInput ReadWrittenRun(const std::string& cp932WorkspacePath, const MapStyles& styles);

}  // namespace velmaran::testing

/*
 * Builds the QGIS project input from a finished run and writes it as <workspace>.qgs beside the
 * workspace. Each imported layer becomes one table whose file is "<prefix><layer>.mif", and the
 * map layers are given as indexes into that table list. The zone, extent and styles are copied
 * from the run and the session.
 */
#include "app/run_qgis_project.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/file_names.h"

namespace velmaran::app {

qgis::QgisProjectInput QgisProjectOfRun(const run::Session& session, const run::Run& run) {
  qgis::QgisProjectInput input;
  input.title = run.names.tablePrefix;
  for (const std::string& layer : run.importedLayers) {
    const std::optional<qgis::QgisTable> table = qgis::TableOfLayer(layer);
    // A layer with no QGIS table stops the build at once, before anything is written.
    if (!table) throw std::logic_error("a layer the QGIS project does not know: " + layer);
    input.layers.push_back({*table, run.MapTableName(layer), run.names.tablePrefix + layer + ".mif"});
  }
  for (const std::string& layer : run.mapLayers) {
    // input.layers is filled in the same order as importedLayers, so this position is also the map
    // layer's index into input.layers.
    const auto imported = std::find(run.importedLayers.begin(), run.importedLayers.end(), layer);
    input.mapLayers.push_back(static_cast<size_t>(imported - run.importedLayers.begin()));
  }
  input.zone = run.zone;
  input.extent = qgis::DistrictRectangle(run.extent);
  input.styles = session.styles;
  return input;
}

void WriteRunQgisProject(const run::Session& session, const run::Run& run) {
  qgis::WriteQgisProject(toolkit::ReplaceExtension(run.names.workspaceName, ".qgs"),
                         QgisProjectOfRun(session, run), run.disk);
}

}  // namespace velmaran::app

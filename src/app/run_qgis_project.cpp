#include "app/run_qgis_project.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/file_names.h"

namespace velmaran {

qgis::QgisProjectInput QgisProjectOfRun(const Session& session, const Run& run) {
  qgis::QgisProjectInput input;
  input.title = run.Names.TablePrefix;
  for (const std::string& layer : run.ImportedLayers) {
    const std::optional<qgis::QgisTable> table = qgis::TableOfLayer(layer);
    if (!table) throw std::logic_error("a layer the QGIS project does not know: " + layer);
    input.layers.push_back({*table, run.MapTableName(layer), run.Names.TablePrefix + layer + ".mif"});
  }
  for (const std::string& layer : run.MapLayers) {
    const auto imported = std::find(run.ImportedLayers.begin(), run.ImportedLayers.end(), layer);
    input.mapLayers.push_back(static_cast<size_t>(imported - run.ImportedLayers.begin()));
  }
  input.zone = run.Zone;
  input.extent = qgis::DistrictRectangle(run.Extent);
  input.styles = session.Styles;
  return input;
}

void WriteRunQgisProject(const Session& session, const Run& run) {
  qgis::WriteQgisProject(ReplaceExtension(run.Names.WorkspaceName, ".qgs"), QgisProjectOfRun(session, run),
                         run.Disk);
}

}  // namespace velmaran

#pragma once
// The QGIS project of a finished run: the tables it wrote, the map window's
// list, the district's zone and extent and the styles it drew with.
#include <string>

#include "qgis/qgis_project.h"
#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::app {

qgis::QgisProjectInput QgisProjectOfRun(const run::Session& session, const run::Run& run);

// Writes <workspace name>.qgs beside the workspace.
void WriteRunQgisProject(const run::Session& session, const run::Run& run);

}  // namespace velmaran::app

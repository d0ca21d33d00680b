#pragma once
// The end of the workspace: the map window that shows the geometry tables of
// the run together, with the labels of the control points and the parcels.
#include "run/run_state.h"

namespace velmaran {

// "Map From" and the tables the run listed, then the label blocks of the
// tables that have one. Nothing without a geometry table.
void WriteMapWindow(Run& run);

}  // namespace velmaran

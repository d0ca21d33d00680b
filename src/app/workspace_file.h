#pragma once
// The workspace (.wor) of a finished run, the one writer of that file: the
// header lines, an Import line per layer the run wrote, in the order it wrote
// them, and the map window that shows the geometry tables together, with the
// labels of the control points and the parcels.
#include <string_view>

#include "run/run_state.h"
#include "toolkit/output_file.h"

namespace velmaran::app {

// Import "<prefix><layer>.mif" Type "MIF" Into "<prefix><layer>.TAB" Overwrite.
// The layers are always written beside the workspace, and MapInfo finds a
// name without a folder there: the workspace keeps working when its folder
// is moved or copied to another machine.
void WriteImportLine(toolkit::OutputFile& workspace, std::string_view prefix, std::string_view layer);

// Writes the whole workspace into the file, which the run created at its
// start (so that a workspace that cannot be written stops it before any
// layer) and closes once this is written.
void WriteWorkspace(toolkit::OutputFile& workspace, const run::Run& run);

}  // namespace velmaran::app

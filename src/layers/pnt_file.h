#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The boundary point file (.pnt) into the layer Pnt; fills the point registry
// with every point's name and map coordinates.
bool ConvertPntFile(const run::Session& session, run::Run& run, const std::string& inputPath);

// The run's follow-up: sorts the point registry for the lookups of later layers.
void SortPoints(run::Run& run);

}  // namespace velmaran::layers

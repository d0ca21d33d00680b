#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The provisional administrative boundary file (.lin) into the layer Lin: one
// polyline per boundary through the registered boundary points.
bool ConvertLinFile(const run::Session& session, run::Run& run, const std::string& inputPath);

}  // namespace velmaran::layers

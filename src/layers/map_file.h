#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The map sheet file (.map) into the layer Map: one frame region per sheet.
bool ConvertMapFile(const run::Session& session, run::Run& run, const std::string& inputPath);

}  // namespace velmaran::layers

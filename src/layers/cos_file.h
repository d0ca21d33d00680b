#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The co-owner file (.cos) into the table Cos: one row per owner line,
// repeating its parcel's key.
bool ConvertCosFile(const run::Session& session, run::Run& run, const std::string& inputPath);

}  // namespace velmaran::layers

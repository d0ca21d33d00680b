#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The parcel and strip figure file (.pol) into the layers Pol (one region
// and one row per figure, joined with its parcel's attributes) and PLin (its
// typed edges). Vertices are looked up in the point registry and parcels in
// the parcel registry; what could not be joined is reported as progress.
bool ConvertPolFile(const run::Session& session, run::Run& run, const std::string& inputPath);

}  // namespace velmaran::layers

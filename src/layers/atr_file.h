#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The parcel attribute file (.atr) into the tables Atr (one row per parcel)
// and AMap (one row per map number); fills the parcel registry with every
// parcel's codes, owner texts and map numbers.
bool ConvertAtrFile(const run::Session& session, run::Run& run, const std::string& inputPath);

// The run's follow-up: sorts the parcel registry for the polygon layer.
void SortParcels(run::Run& run);

}  // namespace velmaran::layers

#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The file of parcels of undetermined boundary (.und) into the table Und: one
// row per constituent parcel, repeating the key of its undetermined parcel.
bool ConvertUndFile(const run::Session& session, run::Run& run, const std::string& inputPath);

}  // namespace velmaran::layers

#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran {

// The district header file (.hed) into the layer Hed; sets the session's
// coordinate system clause from every record (the last one wins).
bool ConvertHedFile(Session& session, Run& run, const std::string& inputPath);

}  // namespace velmaran

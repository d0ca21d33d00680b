#pragma once
#include <string>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The control point file (.tcp) into the layer Tcp: one point per record,
// drawn in the symbol style of its kind.
bool ConvertTcpFile(const run::Session& session, run::Run& run, const std::string& inputPath);

}  // namespace velmaran::layers

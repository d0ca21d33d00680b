#pragma once
// The files a conversion run writes, named once: the run probes them before
// it writes the first, and a batch checks them against the other districts'.
#include <string>
#include <vector>

#include "run/run_state.h"

namespace velmaran::app {

// Every file the run replaces, beside the workspace: the workspace, its QGIS
// project, the check's report and workbook, each layer's pair and the pair
// of the Check layer. Code page 932 names, as the run names them.
std::vector<std::string> RunOutputFiles(const run::RunNames& names);

// The lock the run holds while it writes: "<folder><prefix>.lock".
std::string RunLockFile(const run::RunNames& names);

}  // namespace velmaran::app

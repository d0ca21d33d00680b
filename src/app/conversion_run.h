#pragma once
// The conversion run: derives the names, writes the workspace, gathers the
// extent and calls every layer converter in order.
#include <string>

#include "app/data_set_check.h"
#include "run/progress.h"
#include "run/session.h"

namespace velmaran {

// Converts the data set of the header file into MIF/MID pairs beside the
// workspace and writes the workspace; checks the data set on a thread of its
// own meanwhile and writes the findings beside the workspace (the progress
// ends with their summary). Both names are code page 932. A failure stops
// the run with a RunError; files written before it stay. Returns the counts
// of the findings.
CheckCounts RunConversion(Session& session, const std::string& headerName, const std::string& workspaceName,
                          Progress& progress);

}  // namespace velmaran

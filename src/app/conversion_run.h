#pragma once
// The conversion run: derives the names, writes the workspace, gathers the
// extent and calls every layer converter in order.
#include <functional>
#include <string>

#include "app/data_set_check.h"
#include "run/progress.h"
#include "run/session.h"

namespace velmaran::app {

// How a conversion checks its data set: check::CheckDataSet, or a stand-in
// in the tests.
using DataSetChecker = std::function<check::CheckResult(
    const std::string& inputBase, const check::DataSetPathOf& pathOf, const check::CheckOptions& options)>;

// Converts the data set of the header file into MIF/MID pairs beside the
// workspace and writes the workspace; checks the data set on a thread of its
// own meanwhile and writes the findings beside the workspace (the progress
// ends with their summary), by the thresholds and severities of checkRules
// (the settings file's [検査] section). Both names are code page 932. A
// failure stops the run with a RunError; files written before it stay. A
// fault of the check stops nothing: it is one warning, and the run writes no
// findings. Returns the counts of the findings.
CheckCounts RunConversion(run::Session& session, const std::string& headerName,
                          const std::string& workspaceName, run::Progress& progress,
                          const check::CheckRules& checkRules = {}, const DataSetChecker& checker = {});

}  // namespace velmaran::app

#pragma once
// The comparison of two deliveries as the program runs it: each header file's
// data set found as the conversion finds it, an optional correction request,
// and the report of the user's choice.
#include <string>

#include "compare/comparison.h"
#include "toolkit/disk_space.h"

namespace velmaran::app {

struct DeliveryComparisonFiles {
  std::string oldHeader;  // code page 932 names
  std::string newHeader;
  std::string reportName;     // empty: no report
  std::string requestedFile;  // empty: no correction request
  bool force = false;         // compare deliveries of different districts
};

// Compares the data sets of two header files and writes the report. A
// RunError naming the file when a header file does not open, a file cannot be
// read or written, or the request file is no check report;
// compare::DifferentDistricts unless force.
compare::Comparison CompareHeaderFiles(const DeliveryComparisonFiles& files,
                                       toolkit::DiskSpace* disk = nullptr);

}  // namespace velmaran::app

/*
 * Gives reports the program version from the VELMARAN_VERSION macro.
 */
#include "report/report_contents.h"

namespace velmaran::report {

std::string_view ProgramVersion() { return VELMARAN_VERSION; }

}  // namespace velmaran::report

/*
 * Gives the process id from getpid, widened to 64 bits.
 */
#include <unistd.h>

#include "platform/process_id.h"

namespace velmaran::platform {

uint64_t CurrentProcessId() { return static_cast<uint64_t>(::getpid()); }

}  // namespace velmaran::platform

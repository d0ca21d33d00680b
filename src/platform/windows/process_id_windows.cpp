/*
 * Reports the running process's Windows id, widened to 64 bits.
 */
#include "platform/process_id.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {

uint64_t CurrentProcessId() { return ::GetCurrentProcessId(); }

}  // namespace velmaran::platform

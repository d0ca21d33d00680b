#include "platform/process_start.h"

namespace velmaran::platform {

// Writes to a closed pipe or console fail with an error on Windows anyway,
// and handles are not numbered like POSIX descriptors: nothing to prepare.
void PrepareProcess() {}

}  // namespace velmaran::platform

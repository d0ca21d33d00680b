#pragma once
// The files a forced end removes (platform/interrupt.h), for the interrupt
// handling of each platform.
namespace velmaran::platform {

// Removes every file noted with RemoveOnForcedEnd. Called once, from the
// thread that then ends the process; never from a signal handler.
void RemoveFilesOfForcedEnd();

}  // namespace velmaran::platform

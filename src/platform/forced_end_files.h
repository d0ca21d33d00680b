#pragma once
// The files a forced end removes (platform/interrupt.h), for the interrupt
// handling of each platform.
namespace velmaran::platform {

// Removes every file noted with RemoveOnForcedEnd. Called once, from the
// thread that then ends the process; never from a signal handler. It never
// returns the list: a thread that makes or lets go of a file after it waits
// for the end of the process.
void RemoveFilesOfForcedEnd();

}  // namespace velmaran::platform

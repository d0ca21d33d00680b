#pragma once
// A run asked to stop by an interrupt (Ctrl+C, SIGINT, SIGTERM) stops at its
// next safe point with this RunError, so that every file it had not finished
// is removed on the way out.
#include "toolkit/run_error.h"

namespace velmaran::toolkit {

class Interrupted : public RunError {
 public:
  explicit Interrupted(int signal);
  // The same stop, its message followed by what the run left unwritten.
  Interrupted(const Interrupted& stop, const UserText& more);
  // The signal that asked for the stop (2 for SIGINT, 15 for SIGTERM).
  int Signal() const { return signal_; }

 private:
  int signal_;
};

// Throws Interrupted when an interrupt has come (platform/interrupt.h) or a
// stop was asked for; only interrupts the front end has chosen to catch ever
// come. Cheap: the check calls it between units of its work.
void StopIfInterrupted();

// Asks the run at work to stop as Ctrl+C would (the window's 中断 button),
// from any thread: it stops at its next safe point with Interrupted,
// removing the files it had not finished and its lock, and the process
// goes on. Once asked, every run stops until ClearStopRequest.
void RequestStop();

// Forgets a stop asked for, before another run starts.
void ClearStopRequest();

}  // namespace velmaran::toolkit

#pragma once
// A run asked to stop by an interrupt (Ctrl+C, SIGINT, SIGTERM) stops at its
// next safe point with this RunError, so that every file it had not finished
// is removed on the way out.
#include "toolkit/run_error.h"

namespace velmaran {

class Interrupted : public RunError {
 public:
  explicit Interrupted(int signal);
  // The same stop, its message followed by what the run left unwritten.
  Interrupted(const Interrupted& stop, const std::string& cp932More);
  // The signal that asked for the stop (2 for SIGINT, 15 for SIGTERM).
  int Signal() const { return signal_; }

 private:
  int signal_;
};

// Throws Interrupted when an interrupt has come (platform/interrupt.h); only
// interrupts the front end has chosen to catch ever come.
void StopIfInterrupted();

}  // namespace velmaran

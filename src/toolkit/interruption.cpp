/*
 * Turns a pending interrupt or a requested stop into an Interrupted error carrying a fixed message
 * and the signal number.
 */
#include "toolkit/interruption.h"

#include "platform/interrupt.h"

namespace velmaran::toolkit {

Interrupted::Interrupted(int signal) : RunError(UserText::FromUtf8("中断されました")), signal_(signal) {}

// Keeps the first stop's signal while its message grows.
Interrupted::Interrupted(const Interrupted& stop, const UserText& more)
    : RunError(stop.Message() + more), signal_(stop.signal_) {}

void StopIfInterrupted() {
  if (const int signal = platform::InterruptSignal(); signal != 0) throw Interrupted(signal);
}

void RequestStop() {
  constexpr int kAsCtrlC = 2;  // SIGINT's number, on every platform
  platform::RequestInterrupt(kAsCtrlC);
}

void ClearStopRequest() { platform::ClearInterrupt(); }

}  // namespace velmaran::toolkit

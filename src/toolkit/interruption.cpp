#include "toolkit/interruption.h"

#include "platform/interrupt.h"
#include "toolkit/cp932.h"

namespace velmaran::toolkit {

Interrupted::Interrupted(int signal) : RunError(Sjis("中断されました")), signal_(signal) {}

Interrupted::Interrupted(const Interrupted& stop, const std::string& cp932More)
    : RunError(stop.what() + cp932More), signal_(stop.signal_) {}

void StopIfInterrupted() {
  if (const int signal = platform::InterruptSignal(); signal != 0) throw Interrupted(signal);
}

void RequestStop() {
  constexpr int kAsCtrlC = 2;  // SIGINT's number, on every platform
  platform::RequestInterrupt(kAsCtrlC);
}

void ClearStopRequest() { platform::ClearInterrupt(); }

}  // namespace velmaran::toolkit

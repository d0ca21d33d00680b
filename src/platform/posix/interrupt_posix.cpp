#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/interrupt.h"

namespace velmaran::platform {
namespace {

// Set once by the handler or a request, read by the program's threads: a
// lock-free atomic is what a signal handler may safely share with them.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnInterrupt(int signal) {
  int none = 0;
  caughtSignal.compare_exchange_strong(none, signal);
}

void Catch(int signal) {
  // A signal ignored from the start stays ignored: a shell does that for the
  // commands it runs in the background, which Ctrl+C is not meant for.
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Once caught, the next one of the kind takes its default action; calls
  // it comes in the middle of go on.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchInterrupts() {
  Catch(SIGINT);
  Catch(SIGTERM);
}

int InterruptSignal() { return caughtSignal.load(); }

void RequestInterrupt(int signal) {
  int none = 0;
  caughtSignal.compare_exchange_strong(none, signal);
}

void ClearInterrupt() { caughtSignal.store(0); }

void EndAsInterrupted(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(signal);
  // A signal whose default action is not to end the process comes back here.
  // cppcheck-suppress unreachableCode
  std::_Exit(128 + signal);
}

}  // namespace velmaran::platform

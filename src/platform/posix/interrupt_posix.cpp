#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/forced_end_files.h"
#include "platform/interrupt.h"

namespace velmaran::platform {
namespace {

// Set once by the handler or a request, read by the program's threads: a
// lock-free atomic is what a signal handler may safely share with them.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The interrupts of each kind caught so far (SIGINT, SIGTERM).
std::atomic<bool> caughtInt{false};
std::atomic<bool> caughtTerm{false};

// The pipe through which the handler wakes the thread that ends the process
// at a second interrupt: a signal handler may not remove files from a list
// other threads change. The handler writes to the second while the thread
// reads the first.
int forcedEndPipe[2] = {-1, -1};
std::atomic<int> forcedEndWriter{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void EndNow(int signal) {
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void OnInterrupt(int signal) {
  std::atomic<bool>& caught = signal == SIGINT ? caughtInt : caughtTerm;
  if (caught.exchange(true)) {
    const int savedErrno = errno;  // the call it interrupted may yet read it
    const unsigned char kind = static_cast<unsigned char>(signal);
    const int writer = forcedEndWriter.load();
    if (writer < 0 || ::write(writer, &kind, 1) != 1) EndNow(signal);
    errno = savedErrno;
    return;
  }
  int none = 0;
  caughtSignal.compare_exchange_strong(none, signal);
}

// Waits for a second interrupt; then removes the files noted and ends the
// process by the signal.
void EndAtSecondInterrupt() {
  unsigned char kind = 0;
  ssize_t got = 0;
  do {
    got = ::read(forcedEndPipe[0], &kind, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1) {
    // Nothing to wait on: a second interrupt ends the process at once.
    forcedEndWriter.store(-1);
    return;
  }
  RemoveFilesOfForcedEnd();
  EndAsInterrupted(kind);
}

void StartForcedEndThread() {
  if (::pipe2(forcedEndPipe, O_CLOEXEC) != 0) return;  // a second interrupt then ends at once
  forcedEndWriter.store(forcedEndPipe[1]);
  try {
    std::thread(EndAtSecondInterrupt).detach();
  } catch (const std::system_error&) {
    forcedEndWriter.store(-1);
    ::close(forcedEndPipe[0]);
    ::close(forcedEndPipe[1]);
  }
}

void Catch(int signal) {
  // A signal ignored from the start stays ignored: a shell does that for the
  // commands it runs in the background, which Ctrl+C is not meant for.
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Calls it comes in the middle of go on.
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchInterrupts() {
  static std::once_flag started;
  std::call_once(started, StartForcedEndThread);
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

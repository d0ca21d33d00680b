#include <cstdlib>

#include "platform/forced_end_files.h"
#include "platform/interrupt.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {
namespace {

// Set once by the handler (which the system runs on a thread of its own) or
// a request, read by the program.
volatile LONG caughtSignal = 0;

// The POSIX numbers, so that both platforms report alike.
constexpr LONG kInterrupt = 2;   // Ctrl+C
constexpr LONG kTerminate = 15;  // Ctrl+Break, closing the console, logging off, shutting down

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const LONG signal = event == CTRL_C_EVENT ? kInterrupt : kTerminate;
  if (::InterlockedCompareExchange(&caughtSignal, signal, 0) != 0) {
    // The second: end now, without the files the program had not finished.
    RemoveFilesOfForcedEnd();
    EndAsInterrupted(static_cast<int>(signal));
  }
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The system ends the process when this handler returns from the other
  // events: give the program a moment to remove its unfinished files, and
  // remove what it has not.
  ::Sleep(2000);
  RemoveFilesOfForcedEnd();
  return TRUE;
}

}  // namespace

void CatchInterrupts() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

int InterruptSignal() { return static_cast<int>(::InterlockedCompareExchange(&caughtSignal, 0, 0)); }

void RequestInterrupt(int signal) {
  ::InterlockedCompareExchange(&caughtSignal, static_cast<LONG>(signal), 0);
}

void ClearInterrupt() { ::InterlockedExchange(&caughtSignal, 0); }

void EndAsInterrupted(int signal) { std::_Exit(128 + signal); }

}  // namespace velmaran::platform

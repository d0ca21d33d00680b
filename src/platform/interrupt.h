#pragma once
// Interrupts from the user or the system (Ctrl+C, SIGINT, SIGTERM; on Windows
// also Ctrl+Break and closing the console), turned from an abrupt end into a
// request the program answers at its next safe point: it removes the files it
// had not finished and then ends as the interrupt would have ended it.
namespace velmaran::platform {

// From now on an interrupt sets the request instead of ending the process. A
// second interrupt of the same kind ends it at once, for a program that does
// not answer. Until this is called nothing is caught; an interrupt the
// process was started ignoring (a background command of a shell) stays ignored.
void CatchInterrupts();

// The signal number of the first interrupt caught (SIGINT 2, SIGTERM 15);
// 0 when none has come.
int InterruptSignal();

// Ends the process after an interrupt: on POSIX by the signal itself, with
// the default action, so that the parent sees how it ended (a shell shows the
// status 128 + the signal, 130 or 143); on Windows with that status.
[[noreturn]] void EndAsInterrupted(int signal);

// The program's own request to stop (the window's 中断, on the window's
// thread while the run works on another): the run sees it as an interrupt
// (SIGINT 2) at its next safe point. Nothing when an interrupt has come.
void RequestInterrupt();

// Forgets the request, or an interrupt caught, once the run it stopped has
// ended, so that the next run starts afresh.
void ForgetInterrupt();

}  // namespace velmaran::platform

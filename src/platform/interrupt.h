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

// The signal number of the first interrupt caught (SIGINT 2, SIGTERM 15)
// or asked for; 0 when none has come. Safe to call from any thread.
int InterruptSignal();

// The program asks itself for the stop an interrupt asks for (the window's
// 中断 button), from any thread: InterruptSignal gives `signal` from now on,
// unless an interrupt came first. Nothing ends the process.
void RequestInterrupt(int signal);

// Forgets an interrupt asked for or caught, before the window starts another
// run. A real interrupt after it is caught only while CatchInterrupts's
// handler is still in place (it goes after the first).
void ClearInterrupt();

// Ends the process after an interrupt: on POSIX by the signal itself, with
// the default action, so that the parent sees how it ended (a shell shows the
// status 128 + the signal, 130 or 143); on Windows with that status.
[[noreturn]] void EndAsInterrupted(int signal);

}  // namespace velmaran::platform

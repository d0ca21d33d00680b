#pragma once
// Interrupts from the user or the system (Ctrl+C, SIGINT, SIGTERM; on Windows
// also Ctrl+Break and closing the console), turned from an abrupt end into a
// request the program answers at its next safe point: it removes the files it
// had not finished and then ends as the interrupt would have ended it.
#include <string>

namespace velmaran::platform {

// From now on an interrupt sets the request instead of ending the process. A
// second interrupt of the same kind ends it at once, for a program that does
// not answer: the files noted with RemoveOnForcedEnd are removed first. Until
// this is called nothing is caught; an interrupt the process was started
// ignoring (a background command of a shell) stays ignored.
void CatchInterrupts();

// Notes a file (UTF-8 name) that a forced end removes: a lock file, the
// temporary file an output is written into. The first interrupt leaves them to
// the program, which removes them as it stops; a second one does not wait.
void RemoveOnForcedEnd(const std::string& utf8Path);

// The file is the program's own concern again: removed, renamed into place,
// its lock let go of.
void ForgetOnForcedEnd(const std::string& utf8Path);

// Holds a forced end off while a file is made and noted: a forced end
// between the two would find the file made but not noted, and leave it. A
// forced end waits for the holds of other threads, and once it has removed
// the files no hold is given again, so no file is made after it.
class ForcedEndHold {
 public:
  ForcedEndHold();
  ~ForcedEndHold();
  ForcedEndHold(const ForcedEndHold&) = delete;
  ForcedEndHold& operator=(const ForcedEndHold&) = delete;
};

// The signal number of the first interrupt caught (SIGINT 2, SIGTERM 15)
// or asked for; 0 when none has come. Safe to call from any thread.
int InterruptSignal();

// The program asks itself for the stop an interrupt asks for (the window's
// 中断 button), from any thread: InterruptSignal gives `signal` from now on,
// unless an interrupt came first. Nothing ends the process.
void RequestInterrupt(int signal);

// Forgets an interrupt asked for or caught, before the window starts another
// run. A real interrupt of a kind that came before still ends the process at
// once: the second of its kind.
void ClearInterrupt();

// Ends the process after an interrupt: on POSIX by the signal itself, with
// the default action, so that the parent sees how it ended (a shell shows the
// status 128 + the signal, 130 or 143); on Windows with that status.
[[noreturn]] void EndAsInterrupted(int signal);

}  // namespace velmaran::platform

#pragma once
// The exit statuses of velmaran-convert, as the README documents them.

namespace velmaran::cli {

enum class ExitStatus : int {
  Done = 0,  // converted (in a batch: every district); --check: no エラー finding; --compare: no change
  RunStopped = 1,    // the run stopped on an error (in a batch: a district failed); the check or the
                     // comparison could not run
  BadArguments = 2,  // the command line was not understood
  CheckErrors = 3,   // --check: the data set has findings of the severity エラー
  Changed = 4,       // --compare: the deliveries differ
};

inline int ToInt(ExitStatus status) { return static_cast<int>(status); }

}  // namespace velmaran::cli

#pragma once
// The exit statuses of velmaran-convert, as the README documents them.

namespace velmaran::cli {

enum class ExitStatus : int {
  Done = 0,          // converted (in a batch: every district)
  RunStopped = 1,    // the run stopped on an error (in a batch: a district failed)
  BadArguments = 2,  // the command line was not understood
};

inline int ToInt(ExitStatus status) { return static_cast<int>(status); }

}  // namespace velmaran::cli

#pragma once
// The state that lives as long as the program: the styles the settings file
// gave, which every run draws with. The front end owns one Session and passes
// it to every run by reference; what a run reads of its data set belongs to
// the run (run/run_state.h), so a second run never sees the first's.
#include "run/map_styles.h"
#include "toolkit/disk_space.h"

namespace velmaran::run {

struct Session {
  // The symbol styles and line colours the layers draw with, as the settings
  // file gave them at start.
  MapStyles styles;

  // Tests only: plays a disk that fills up. Null writes to the real disk.
  toolkit::DiskSpace* disk = nullptr;
};

}  // namespace velmaran::run

#pragma once
// Batch mode of velmaran-convert: many districts, each converted by a worker
// process of this program, so no two districts ever share the registries.
#include <ostream>
#include <string>
#include <vector>

#include "app/data_set_check.h"
#include "cli/command_line.h"

namespace velmaran::cli {

// What became of one district of a batch.
struct DistrictResult {
  std::string headerFile;  // as named (UTF-8)
  bool converted = false;
  std::string message;                // why it failed (UTF-8); empty when converted
  std::vector<std::string> warnings;  // the warnings of its run (UTF-8), without their mark
  app::CheckCounts checked;           // what the check of a converted district found
};

// "検査: エラー 3 件、警告 0 件、情報 2 件" (UTF-8).
std::string CheckCountsText(const app::CheckCounts& counts);

// Converts every header file of the options (those named, then those of the
// list file) into <batchFolder>/<name>.wor and its layers, options.jobs at a
// time. Prints one line per district as it finishes and a summary to err
// (the lines only when not quiet, the summary always), both with the counts
// of the check's findings. A list file or a batch
// folder that cannot be read or made throws std::runtime_error.
std::vector<DistrictResult> RunBatch(const Options& options, std::ostream& err);

// The header files named in a list file (UTF-8): one a line, blank lines
// skipped; the list in code page 932, UTF-8 or UTF-16 (cli/list_text.h).
std::vector<std::string> ReadHeaderList(const std::string& listFile);

}  // namespace velmaran::cli

#pragma once
// velmaran-convert: the command-line front end over the conversion run.
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "cli/worker_report.h"
#include "toolkit/standard_text.h"

namespace velmaran::cli {

// Bad arguments; main prints the message and the usage and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  bool help = false;
  bool version = false;
  bool quiet = false;
  bool timings = false;  // print the time of each part of the run
  // --output-encoding: text to a pipe or a file (never to a console)
  toolkit::OutputEncoding outputEncoding = toolkit::DefaultOutputEncoding();
  std::string settingsFile;  // empty: the program's own settings file
  std::string headerFile;    // as given (UTF-8, the terminal's encoding)
  std::string workspace;
  bool headerAlone = false;  // the header file was the only argument: the workspace is its name

  // Check mode (--check HEDFILE): checks the data set without converting it.
  bool check = false;
  std::string reportFile;  // --report: the report's name (UTF-8); empty: findings to the terminal
  // For the batch's workers (--worker-report FILE, a UTF-8 name): the
  // outcome of the run goes to FILE for the batch (cli/worker_report.h).
  std::string workerReport;

  // Compare mode (--compare OLD.hed NEW.hed): lists what changed between two
  // deliveries of a district; --report as for --check.
  bool compare = false;
  std::string oldHeaderFile;  // as given (UTF-8)
  std::string newHeaderFile;
  std::string requestedFile;  // --requested: the correction request, a check report (CSV)
  bool force = false;         // --force: compare deliveries of different districts

  // Batch mode (--batch OUTDIR): every header file into its own workspace in
  // batchFolder, each district in a worker process.
  std::string batchFolder;               // empty: one district, headerFile into workspace
  std::string batchListFile;             // --batch-list: more header files, one a line
  std::vector<std::string> headerFiles;  // the header files named on the command line
  unsigned jobs = 0;                     // --jobs: workers at a time; 0: one per core

  bool Batch() const { return !batchFolder.empty(); }
};

Options ParseArguments(const std::vector<std::string>& arguments);

// A UsageError when --settings names a file that cannot be read.
void CheckSettingsFile(const Options& options);

// The settings the run draws with: from --settings, else from the program's
// own settings file (the built-in defaults when it is missing).
app::LoadedSettings LoadStyles(const Options& options);

// Each warning about the settings file, as a line of the program's own.
void PrintSettingsWarnings(const app::LoadedSettings& settings, std::ostream& err);

std::string UsageText();

// Runs the comparison of --compare: without a report, every change and then
// the counts to out; with one, the report and the counts (unless quiet). True
// when anything changed. A comparison that cannot run throws RunError.
bool RunCompareFromOptions(const Options& options, std::ostream& out);

// Runs the conversion the options ask for, progress lines and warnings to
// err; the warnings (UTF-8) and the check's counts also into outcome. A
// stopped run throws RunError (code page 932 message).
void RunFromOptions(const Options& options, std::ostream& err, WorkerReport& outcome);

// Runs the check of --check: without a report, every finding and then the
// summary to out; with one, the report and the findings' point layer beside
// it, and the summary (unless quiet). True when there is an エラー finding.
// A check that cannot run throws RunError.
bool RunCheckFromOptions(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace velmaran::cli

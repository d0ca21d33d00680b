#include "cli/command_line.h"

#include <charconv>
#include <cstdio>

#include "app/conversion_run.h"
#include "app/data_set_check.h"
#include "app/settings.h"
#include "check/report_console.h"
#include "check/report_file.h"
#include "run/progress.h"
#include "run/session.h"
#include "toolkit/cp932.h"
#include "toolkit/io_error.h"

namespace velmaran::cli {
namespace {

// Progress lines to the terminal, in UTF-8, as they happen.
class TerminalProgress : public Progress {
 public:
  TerminalProgress(std::ostream& err, bool quiet, bool timings)
      : err_(err), quiet_(quiet), timings_(timings) {}
  void ReplaceFirstLine(std::string_view text) override { Print(text); }
  void AddLine(std::string_view text) override { Print(text); }
  void SetBusy(bool) override {}
  void StepTimed(std::string_view text, const StepTiming& timing) override {
    if (!timings_) return;
    char figure[80];
    std::snprintf(figure, sizeof figure, "%8.3f s %8.3f s cpu %9llu records  ", timing.wallSeconds,
                  timing.cpuSeconds, static_cast<unsigned long long>(timing.records));
    err_ << "time " << figure << Cp932ToUtf8Lossy(text) << '\n' << std::flush;
  }

 private:
  void Print(std::string_view text) {
    if (quiet_) return;
    err_ << Cp932ToUtf8Lossy(text) << '\n' << std::flush;
  }
  std::ostream& err_;
  bool quiet_;
  bool timings_;
};

}  // namespace

std::string UsageText() {
  return "Usage: velmaran-convert [--settings FILE] [--quiet] [--timings] HEDFILE WORKSPACE\n"
         "       velmaran-convert [--settings FILE] [--quiet] [--jobs N] --batch OUTDIR\n"
         "                        [--batch-list LISTFILE] [HEDFILE...]\n"
         "       velmaran-convert [--quiet] --check HEDFILE [--report FILE]\n"
         "       velmaran-convert --help | --version\n"
         "\n"
         "Converts the cadastral data set of HEDFILE (and the .tcp .pnt .atr .pol .cos .und .lin .map\n"
         "files beside it) into MapInfo MIF/MID pairs in the folder of WORKSPACE, and writes the\n"
         "workspace WORKSPACE with the extension .wor. Every conversion also checks the data set and\n"
         "writes its findings beside the workspace: <name>Check.csv and the point layer\n"
         "<name>Check.mif/.mid (<name> is HEDFILE's name without its extension).\n"
         "\n"
         "  --settings FILE  take the symbol styles and line colours from FILE (default: the\n"
         "                   program's settings file velmaran.Ini, see the README)\n"
         "  --quiet          print no progress lines (with --check and --report: no summary)\n"
         "  --timings        print the time, processor time and records read of each step\n"
         "  --batch OUTDIR   convert every HEDFILE into OUTDIR/<name>.wor and its layers, each\n"
         "                   district in its own process; a summary at the end\n"
         "  --batch-list LISTFILE  also convert the header files named in LISTFILE, one a line\n"
         "  --jobs N         convert N districts at a time (default: one per processor core)\n"
         "  --check          only check the data set of HEDFILE, writing no layers: the findings\n"
         "                   one a line, then a summary by item and severity\n"
         "  --report FILE    with --check: write the findings to FILE instead, as CSV, JSON or HTML\n"
         "                   by its extension (.csv, .json, .html, .htm), and the point layer\n"
         "                   <name>Check.mif/.mid beside it\n"
         "  --help           show this text\n"
         "  --version        show the version\n"
         "\n"
         "Exit status: 0 converted (--check: no エラー finding), 1 the run stopped on an error (in\n"
         "batch mode: a district failed; with --check: the check could not run), 2 bad arguments,\n"
         "3 --check found エラー findings.\n";
}

namespace {

unsigned ParseJobs(const std::string& text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs == 0) {
    throw UsageError("--jobs needs a whole number of at least 1: " + text);
  }
  return jobs;
}

}  // namespace

Options ParseArguments(const std::vector<std::string>& arguments) {
  Options options;
  std::vector<std::string> positional;
  bool jobsGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An option with a value: "--name VALUE" or "--name=VALUE".
    auto valueOf = [&](std::string_view name, std::string_view what, std::string& value) {
      if (argument == name) {
        if (i + 1 >= arguments.size()) throw UsageError(std::string(name) + " needs " + std::string(what));
        value = arguments[++i];
        return true;
      }
      if (argument.size() > name.size() && argument.compare(0, name.size(), name) == 0 &&
          argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
      }
      return false;
    };
    std::string jobs;
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--quiet" || argument == "-q") {
      options.quiet = true;
    } else if (argument == "--timings") {
      options.timings = true;
    } else if (argument == "--check") {
      options.check = true;
    } else if (argument == "--print-check-counts") {
      options.printCheckCounts = true;
    } else if (valueOf("--settings", "a file name", options.settingsFile) ||
               valueOf("--batch-list", "a file name", options.batchListFile) ||
               valueOf("--report", "a file name", options.reportFile)) {
    } else if (valueOf("--batch", "a folder", options.batchFolder)) {
      if (options.batchFolder.empty()) throw UsageError("--batch needs a folder");
    } else if (valueOf("--jobs", "a number", jobs)) {
      options.jobs = ParseJobs(jobs);
      jobsGiven = true;
    } else if (argument == "--") {
      positional.insert(positional.end(), arguments.begin() + static_cast<long>(i) + 1, arguments.end());
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      throw UsageError("unknown option: " + argument);
    } else {
      positional.push_back(argument);
    }
  }
  if (options.help || options.version) return options;
  if (options.check) {
    if (options.Batch()) throw UsageError("--check is for one data set, not for --batch");
    if (options.timings) throw UsageError("--timings is for a conversion, not for --check");
    if (positional.empty()) throw UsageError("--check needs HEDFILE");
    if (positional.size() > 1) throw UsageError("too many arguments: " + positional[1]);
    if (!options.reportFile.empty() && !check::ReportFormatOf(options.reportFile))
      throw UsageError("--report needs a name ending in .csv, .json, .html or .htm: " + options.reportFile);
    options.headerFile = positional[0];
    return options;
  }
  if (!options.reportFile.empty()) throw UsageError("--report needs --check");
  if (options.Batch()) {
    if (options.timings) throw UsageError("--timings is for one district, not for --batch");
    if (positional.empty() && options.batchListFile.empty()) {
      throw UsageError("--batch needs HEDFILEs or --batch-list");
    }
    options.headerFiles = std::move(positional);
    return options;
  }
  if (!options.batchListFile.empty()) throw UsageError("--batch-list needs --batch");
  if (jobsGiven) throw UsageError("--jobs needs --batch");
  if (positional.size() < 2) throw UsageError("HEDFILE and WORKSPACE are required");
  if (positional.size() > 2) throw UsageError("too many arguments: " + positional[2]);
  options.headerFile = positional[0];
  options.workspace = positional[1];
  return options;
}

// The styles: from --settings, else from the program's own settings file;
// a missing file gives the built-in defaults.
MapStyles LoadStyles(const Options& options) {
  if (!options.settingsFile.empty()) return LoadSettings(Cp932FileName(options.settingsFile)).Styles;
  const std::string file = ProgramSettingsFile();
  if (file.empty()) return MapStyles();
  auto settings = TryUtf8ToCp932(file);
  return settings ? LoadSettings(*settings).Styles : MapStyles();
}

void RunFromOptions(const Options& options, std::ostream& out, std::ostream& err) {
  Session session;
  session.Styles = LoadStyles(options);
  TerminalProgress progress(err, options.quiet, options.timings);
  const CheckCounts counts =
      RunConversion(session, Cp932FileName(options.headerFile), Cp932FileName(options.workspace), progress);
  if (options.printCheckCounts) {
    out << "CHECK " << counts.errors << ' ' << counts.warnings << ' ' << counts.infos << '\n' << std::flush;
  }
}

bool RunCheckFromOptions(const Options& options, std::ostream& out) {
  const std::string reportName =
      options.reportFile.empty() ? std::string() : Cp932FileName(options.reportFile);
  const check::CheckResult result = CheckHeaderFile(Cp932FileName(options.headerFile), reportName);
  if (reportName.empty()) {
    for (const check::Finding& finding : result.findings)
      out << Cp932ToUtf8Lossy(check::FindingLine(finding)) << '\n';
  }
  if (reportName.empty() || !options.quiet) {
    for (const std::string& line : check::SummaryLines(result.findings))
      out << Cp932ToUtf8Lossy(line) << '\n';
  }
  out << std::flush;
  return result.errors > 0;
}

}  // namespace velmaran::cli

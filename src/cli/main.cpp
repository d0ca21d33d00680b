// velmaran-convert: maps the outcome of a run to the exit status; keeps a
// console made for it alone open until a key is pressed.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/console_stream.h"
#include "cli/exit_status.h"
#include "cli/worker_report.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/process_start.h"
#include "toolkit/cp932.h"
#include "toolkit/display_text.h"
#include "toolkit/interruption.h"
#include "toolkit/run_error.h"

namespace {

// Runs the program; its exit status.
int RunCommand(const std::vector<std::string>& arguments, velmaran::cli::ConsoleStream& out,
               velmaran::cli::ConsoleStream& err) {
  using namespace velmaran;
  using cli::ExitStatus;
  cli::Options options;
  cli::WorkerReport outcome;
  // The message of a run that stops, to standard error, and to the batch
  // when this process is one of its workers.
  const auto stop = [&](const toolkit::UserText& message) {
    err << "velmaran-convert: " << message.DisplayUtf8() << '\n' << std::flush;
    if (options.workerReport.empty()) return;
    outcome.converted = false;
    outcome.message = message;
    cli::WriteWorkerReport(options.workerReport, outcome);
  };
  try {
    options = cli::ParseArguments(arguments);
    out.SetEncoding(options.outputEncoding);
    err.SetEncoding(options.outputEncoding);
    if (options.help) {
      out << cli::UsageText() << std::flush;
      return ToInt(ExitStatus::Done);
    }
    if (options.version) {
      out << "velmaran-convert " << VELMARAN_VERSION << '\n' << std::flush;
      return ToInt(ExitStatus::Done);
    }
    cli::CheckSettingsFile(options);
    if (options.Batch()) {
      const auto results = cli::RunBatch(options, err);
      const bool allConverted =
          std::all_of(results.begin(), results.end(), [](const auto& r) { return r.converted; });
      return ToInt(allConverted ? ExitStatus::Done : ExitStatus::RunStopped);
    }
    if (options.compare) {
      const bool changed = cli::RunCompareFromOptions(options, out);
      return ToInt(changed ? ExitStatus::Changed : ExitStatus::Done);
    }
    if (options.check) {
      const bool errorsFound = cli::RunCheckFromOptions(options, out, err);
      return ToInt(errorsFound ? ExitStatus::CheckErrors : ExitStatus::Done);
    }
    cli::RunFromOptions(options, err, outcome);
    if (!options.workerReport.empty() && !cli::WriteWorkerReport(options.workerReport, outcome)) {
      err << "velmaran-convert: " << toolkit::EscapeControls(options.workerReport) << ": 結果を書けません\n"
          << std::flush;
      return ToInt(ExitStatus::RunStopped);
    }
    return ToInt(ExitStatus::Done);
  } catch (const cli::UsageError& error) {
    err << "velmaran-convert: " << toolkit::EscapeControls(error.what()) << "\n\n"
        << cli::UsageText() << std::flush;
    return ToInt(ExitStatus::BadArguments);
  } catch (const toolkit::Interrupted& interrupted) {
    stop(interrupted.Message());
    platform::EndAsInterrupted(interrupted.Signal());
  } catch (const toolkit::RunError& error) {
    stop(error.Message());
    return ToInt(ExitStatus::RunStopped);
  } catch (const std::bad_alloc&) {
    stop(toolkit::UserText::FromUtf8("メモリが足りません"));
    return ToInt(ExitStatus::RunStopped);
  } catch (const std::exception& error) {
    stop(toolkit::UserText::FromUtf8Lossy(error.what()));  // a fault's or a library's own words
    return ToInt(ExitStatus::RunStopped);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmaran;
  platform::PrepareProcess();
  platform::CatchInterrupts();
  cli::ConsoleStream out(platform::StandardStream::Output);
  cli::ConsoleStream err(platform::StandardStream::Error);
  const int status = RunCommand(platform::CommandLineArguments(argc, argv), out, err);
  // Started from Explorer (a file dropped on the program): its console would
  // close before anyone could read it.
  if (platform::ConsoleClosesWithProgram()) {
    err << "\n何かキーを押すと閉じます。" << std::flush;
    platform::WaitForKey();
  }
  return status;
}

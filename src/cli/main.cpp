// velmaran-convert: maps the outcome of a run to the exit status.
#include <algorithm>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/console_stream.h"
#include "cli/exit_status.h"
#include "platform/command_line.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

int main(int argc, char** argv) {
  using namespace velmaran;
  using cli::ExitStatus;
  cli::ConsoleStream out(platform::StandardStream::Output);
  cli::ConsoleStream err(platform::StandardStream::Error);
  try {
    cli::Options options = cli::ParseArguments(platform::CommandLineArguments(argc, argv));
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
    cli::RunFromOptions(options, err);
    return ToInt(ExitStatus::Done);
  } catch (const cli::UsageError& error) {
    err << "velmaran-convert: " << error.what() << "\n\n" << cli::UsageText() << std::flush;
    return ToInt(ExitStatus::BadArguments);
  } catch (const RunError& error) {
    err << "velmaran-convert: " << Cp932ToUtf8Lossy(error.what()) << '\n' << std::flush;
    return ToInt(ExitStatus::RunStopped);
  } catch (const std::exception& error) {
    err << "velmaran-convert: " << error.what() << '\n' << std::flush;
    return ToInt(ExitStatus::RunStopped);
  }
}

// velmaran-convert: maps the outcome of a run to the exit status.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

int main(int argc, char** argv) {
  using namespace velmaran;
  using cli::ExitStatus;
  try {
    cli::Options options = cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << cli::UsageText();
      return ToInt(ExitStatus::Done);
    }
    if (options.version) {
      std::cout << "velmaran-convert " << VELMARAN_VERSION << '\n';
      return ToInt(ExitStatus::Done);
    }
    cli::CheckSettingsFile(options);
    if (options.Batch()) {
      const auto results = cli::RunBatch(options, std::cerr);
      const bool allConverted =
          std::all_of(results.begin(), results.end(), [](const auto& r) { return r.converted; });
      return ToInt(allConverted ? ExitStatus::Done : ExitStatus::RunStopped);
    }
    cli::RunFromOptions(options, std::cerr);
    return ToInt(ExitStatus::Done);
  } catch (const cli::UsageError& error) {
    std::cerr << "velmaran-convert: " << error.what() << "\n\n" << cli::UsageText();
    return ToInt(ExitStatus::BadArguments);
  } catch (const RunError& error) {
    std::cerr << "velmaran-convert: " << Cp932ToUtf8Lossy(error.what()) << '\n';
    return ToInt(ExitStatus::RunStopped);
  } catch (const std::exception& error) {
    std::cerr << "velmaran-convert: " << error.what() << '\n';
    return ToInt(ExitStatus::RunStopped);
  }
}

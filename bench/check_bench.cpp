// Runs the integrity check on a data set and prints how long it took (wall
// and processor time of the check alone), the counts by item and severity,
// and with --list every finding listed, one a line, in UTF-8.
//
//   check_bench BASE [--list] [--limit N] [--no-outline]
//     BASE: the data set's path without extension; N: findings listed per item;
//     --no-outline: without the parcels' outlines, as every report but the HTML page
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "check/check_data_set.h"
#include "check/check_items.h"
#include "toolkit/cp932.h"

namespace velmaran::check {
namespace {

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void PrintFinding(const Finding& finding) {
  std::string place;
  if (finding.position) {
    place = " @" + std::to_string(finding.position->x) + "," + std::to_string(finding.position->y);
  }
  std::string key;
  if (finding.parcel)
    key = " [" + finding.parcel->oaza + "," + finding.parcel->koaza + "," + finding.parcel->lot + "]";
  std::printf(
      "%s:%lld %.*s %.*s%s%s%s %s\n", finding.file.c_str(), static_cast<long long>(finding.line),
      static_cast<int>(finding.code.size()), finding.code.data(),
      static_cast<int>(SeverityName(finding.severity).size()), SeverityName(finding.severity).data(),
      toolkit::Cp932ToUtf8Lossy(key).c_str(),
      finding.pointName.empty() ? "" : toolkit::Cp932ToUtf8Lossy(" <" + finding.pointName + ">").c_str(),
      place.c_str(), toolkit::Cp932ToUtf8Lossy(finding.message.Bytes()).c_str());
}

int Main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: check_bench BASE [--list] [--limit N] [--no-outline]\n");
    return 2;
  }
  bool list = false;
  CheckOptions options;
  for (int arg = 2; arg < argc; ++arg) {
    if (std::string(argv[arg]) == "--list") list = true;
    if (std::string(argv[arg]) == "--limit" && arg + 1 < argc)
      options.maxListedPerItem = std::stoul(argv[++arg]);
    if (std::string(argv[arg]) == "--no-outline") options.wantOutline = false;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  const double processorStart = ProcessorSeconds();
  std::vector<CheckStepTime> steps;
  options.stepTimes = &steps;
  const CheckResult result = CheckDataSet(argv[1], options);
  const double processor = ProcessorSeconds() - processorStart;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (list) {
    for (const Finding& finding : result.findings) PrintFinding(finding);
  }
  for (const ItemTotal& total : result.totals) {
    std::printf("%-26.*s %-6.*s %8lld found %8lld listed\n", static_cast<int>(total.code.size()),
                total.code.data(), static_cast<int>(SeverityName(total.severity).size()),
                SeverityName(total.severity).data(), static_cast<long long>(total.found),
                static_cast<long long>(total.listed));
  }
  std::printf("errors %lld, warnings %lld, infos %lld; %zu figures in the outline\n",
              static_cast<long long>(result.errors), static_cast<long long>(result.warnings),
              static_cast<long long>(result.infos), result.outline.Count());
  // The check filled the steps through the options.
  // cppcheck-suppress knownEmptyContainer
  for (const CheckStepTime& step : steps) {
    std::printf("  %-14.*s %.3f s wall %.3f s processor\n", static_cast<int>(step.step.size()),
                step.step.data(), step.wallSeconds, step.processorSeconds);
  }
  std::printf("check: %.3f s wall, %.3f s processor\n", wall, processor);
  return 0;
}

}  // namespace
}  // namespace velmaran::check

int main(int argc, char** argv) { return velmaran::check::Main(argc, argv); }

#include "cli/batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/child_process.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"

namespace velmaran::cli {
namespace {

using Clock = std::chrono::steady_clock;

// One district to convert: the worker's arguments, or why it cannot start.
struct District {
  std::string headerFile;
  std::string workspace;
  std::string refusal;  // non-empty: fails without a worker
};

// A worker process at work on one district.
struct Worker {
  platform::ChildProcess process;
  size_t district = 0;
  Clock::time_point start;
};

// The key under which a workspace is known to the file system: Windows
// does not tell "A.wor" from "a.wor".
std::string WorkspaceKey(std::string workspace) {
  if (platform::kWindowsFileNames) {
    for (char& c : workspace) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return workspace;
}

// The workspace of each district, and the districts refused before they start:
// a header file that does not exist, a name code page 932 cannot hold, and a
// name whose workspace an earlier district of the batch writes already (it
// would overwrite that one's layers). The names are split in code page 932,
// where a "\" may be the second byte of a character.
std::vector<District> PlanDistricts(const std::vector<std::string>& headerFiles, const std::string& folder) {
  const std::string cp932Folder = Cp932FileName(folder);
  std::vector<District> districts;
  std::map<std::string, std::string> writerOf;  // workspace key -> header file of the district writing it
  for (const std::string& header : headerFiles) {
    District district{header, "", ""};
    const auto cp932Header = TryUtf8ToCp932(header);
    if (!cp932Header) {
      district.refusal = "the name has a character that code page 932 cannot hold";
      districts.push_back(std::move(district));
      continue;
    }
    district.workspace =
        Cp932ToUtf8Lossy(JoinFileName(cp932Folder, FilePart(RemoveExtension(*cp932Header)) + ".wor"));
    if (platform::KindOfPath(header) != platform::PathKind::File) {
      district.refusal = "no such header file";
    } else if (auto [earlier, added] = writerOf.emplace(WorkspaceKey(district.workspace), header); !added) {
      district.refusal =
          district.workspace + " is written by " + earlier->second + " already; rename one of them";
    }
    districts.push_back(std::move(district));
  }
  return districts;
}

std::string ProgramPath() {
  std::string program = platform::ProgramPath();
  if (program.empty()) throw std::runtime_error("cannot find this program's file");
  return program;
}

// Starts this program on one district, its standard error kept by the worker.
// Throws std::system_error when no process can be made.
void StartWorker(Worker& worker, const std::string& program, const Options& options,
                 const District& district) {
  std::vector<std::string> arguments = {"--quiet", "--print-check-counts"};
  if (!options.settingsFile.empty()) arguments.insert(arguments.end(), {"--settings", options.settingsFile});
  arguments.insert(arguments.end(), {"--", district.headerFile, district.workspace});
  platform::ChildOptions childOptions;
  childOptions.keepOutput = true;
  worker.process.Start(program, arguments, childOptions);
  worker.start = Clock::now();
}

// The first line the worker printed, without the program's name before it.
std::string WorkerMessage(const platform::ChildProcess& process) {
  std::string text = process.ErrorOutput();
  if (const size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
  constexpr std::string_view kName = "velmaran-convert: ";
  if (text.compare(0, kName.size(), kName) == 0) text.erase(0, kName.size());
  return text;
}

// The counts a converted district's worker printed ("CHECK 3 0 2"); zero
// when it printed none.
CheckCounts WorkerCounts(const platform::ChildProcess& process) {
  CheckCounts counts;
  const std::string text = process.Output();
  const size_t start = text.rfind("CHECK ");
  if (start != std::string::npos) {
    long long errors = 0, warnings = 0, infos = 0;
    if (std::sscanf(text.c_str() + start, "CHECK %lld %lld %lld", &errors, &warnings, &infos) == 3)
      counts = {errors, warnings, infos};
  }
  return counts;
}

// The outcome of a worker that ended.
DistrictResult Outcome(const District& district, const Worker& worker, const platform::ChildEnd& end) {
  DistrictResult result{district.headerFile, false, "", {}};
  if (end.exited && end.exitCode == 0) {
    result.converted = true;
    result.checked = WorkerCounts(worker.process);
  } else if (!end.exited) {
    result.message = "the worker was killed by " + end.killedBy;
  } else {
    result.message = WorkerMessage(worker.process);
    if (result.message.empty())
      result.message = "the worker ended with status " + std::to_string(end.exitCode);
  }
  return result;
}

class ProgressLines {
 public:
  ProgressLines(std::ostream& err, bool quiet, size_t total) : err_(err), quiet_(quiet), total_(total) {}

  void Finished(const DistrictResult& result, const District& district, double seconds) {
    ++done_;
    if (quiet_) return;
    err_ << '[' << done_ << '/' << total_ << "] " << result.headerFile << ": ";
    if (result.converted) {
      char figure[32];
      std::snprintf(figure, sizeof figure, "%.2f", seconds);
      err_ << "converted into " << district.workspace << " in " << figure << " s, "
           << CheckCountsText(result.checked) << '\n';
    } else {
      err_ << "failed: " << result.message << '\n';
    }
    err_ << std::flush;
  }

 private:
  std::ostream& err_;
  bool quiet_;
  size_t total_;
  size_t done_ = 0;
};

void PrintSummary(const std::vector<DistrictResult>& results, std::ostream& err) {
  size_t converted = 0;
  CheckCounts checked;
  for (const DistrictResult& result : results) {
    converted += result.converted ? 1 : 0;
    checked.errors += result.checked.errors;
    checked.warnings += result.checked.warnings;
    checked.infos += result.checked.infos;
  }
  err << "converted " << converted << ", failed " << results.size() - converted << ", "
      << CheckCountsText(checked) << '\n';
  for (const DistrictResult& result : results) {
    if (!result.converted) err << "  " << result.headerFile << ": " << result.message << '\n';
  }
  err << std::flush;
}

}  // namespace

std::string CheckCountsText(const CheckCounts& counts) {
  return "検査: エラー " + std::to_string(counts.errors) + " 件、警告 " + std::to_string(counts.warnings) +
         " 件、情報 " + std::to_string(counts.infos) + " 件";
}

std::vector<std::string> ReadHeaderList(const std::string& listFile) {
  const auto cannotRead = [&] {
    return std::runtime_error(listFile + ": cannot read the list of header files");
  };
  platform::File file;
  platform::SystemError error;
  if (!file.OpenForReading(listFile, error)) throw cannotRead();
  std::string text;
  char buffer[1 << 16];
  for (int64_t got; (got = file.Read(buffer, sizeof buffer, error)) != 0;) {
    if (got < 0) throw cannotRead();
    text.append(buffer, static_cast<size_t>(got));
  }
  std::vector<std::string> names;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) names.push_back(line);
  }
  return names;
}

std::vector<DistrictResult> RunBatch(const Options& options, std::ostream& err) {
  std::vector<std::string> headerFiles = options.headerFiles;
  if (!options.batchListFile.empty()) {
    std::vector<std::string> listed = ReadHeaderList(options.batchListFile);
    headerFiles.insert(headerFiles.end(), listed.begin(), listed.end());
  }
  platform::SystemError error;
  if (!platform::MakeFolders(options.batchFolder, error)) {
    throw std::runtime_error(options.batchFolder + ": " + Cp932ToUtf8Lossy(IoReason(error)));
  }
  const std::vector<District> districts = PlanDistricts(headerFiles, options.batchFolder);
  const std::string program = ProgramPath();
  const size_t jobs = options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());

  std::vector<DistrictResult> results(districts.size());
  ProgressLines progress(err, options.quiet, districts.size());
  std::vector<Worker> running;
  size_t next = 0;
  while (next < districts.size() || !running.empty()) {
    while (running.size() < jobs && next < districts.size()) {
      const size_t index = next++;
      const District& district = districts[index];
      Worker worker;
      worker.district = index;
      try {
        if (!district.refusal.empty()) throw std::runtime_error(district.refusal);
        StartWorker(worker, program, options, district);
        running.push_back(std::move(worker));
      } catch (const std::exception& error) {
        results[index] = {district.headerFile, false, error.what(), {}};
        progress.Finished(results[index], district, 0);
      }
    }
    if (running.empty()) continue;
    std::vector<platform::ChildProcess*> processes;
    for (Worker& worker : running) processes.push_back(&worker.process);
    platform::ChildEnd end;
    const auto worker =
        running.begin() + static_cast<std::ptrdiff_t>(platform::WaitForAnyChild(processes, end));
    const District& district = districts[worker->district];
    results[worker->district] = Outcome(district, *worker, end);
    progress.Finished(results[worker->district], district,
                      std::chrono::duration<double>(Clock::now() - worker->start).count());
    running.erase(worker);
  }
  PrintSummary(results, err);
  return results;
}

}  // namespace velmaran::cli

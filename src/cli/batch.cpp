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
#include "run/progress.h"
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
// a name code page 932 cannot hold, and a name whose workspace an earlier
// district of the batch writes already (it would overwrite that one's
// layers). A header file that is not there is left to its worker, which says
// so as a single run does (and finds one named in another letter case). The
// names are split in code page 932, where a "\" may be the second byte of a
// character.
std::vector<District> PlanDistricts(const std::vector<std::string>& headerFiles, const std::string& folder) {
  const std::string cp932Folder = Cp932FileName(folder);
  std::vector<District> districts;
  std::map<std::string, std::string> writerOf;  // workspace key -> header file of the district writing it
  for (const std::string& header : headerFiles) {
    District district{header, "", ""};
    const auto cp932Header = TryUtf8ToCp932(header);
    if (!cp932Header) {
      district.refusal = "この名前には Shift-JIS (コードページ 932) で表せない文字があります";
      districts.push_back(std::move(district));
      continue;
    }
    district.workspace =
        Cp932ToUtf8Lossy(JoinFileName(cp932Folder, FilePart(RemoveExtension(*cp932Header)) + ".wor"));
    if (auto [earlier, added] = writerOf.emplace(WorkspaceKey(district.workspace), header); !added) {
      district.refusal =
          district.workspace + " は先に " + earlier->second + " が書きます。どちらかの名前を変えてください";
    }
    districts.push_back(std::move(district));
  }
  return districts;
}

std::string ProgramPath() {
  std::string program = platform::ProgramPath();
  if (program.empty()) throw std::runtime_error("このプログラムのファイルが見つかりません");
  return program;
}

// Starts this program on one district, its standard error kept by the worker.
// Throws std::system_error when no process can be made.
void StartWorker(Worker& worker, const std::string& program, const Options& options,
                 const District& district) {
  std::vector<std::string> arguments = {"--quiet"};
  if (!options.settingsFile.empty()) arguments.insert(arguments.end(), {"--settings", options.settingsFile});
  arguments.insert(arguments.end(), {"--", district.headerFile, district.workspace});
  worker.process.Start(program, arguments);
  worker.start = Clock::now();
}

// What a worker printed: its warnings, and the message of its failure, the
// last line that carries the program's name (a warning about the settings
// file carries it too, and comes before).
struct WorkerReport {
  std::vector<std::string> warnings;
  std::string failure;
};

WorkerReport ReadWorkerOutput(const std::string& output) {
  constexpr std::string_view kName = "velmaran-convert: ";
  WorkerReport report;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string_view line = std::string_view(output).substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a worker writing in text mode
    if (line.substr(0, kWarningMark.size()) == kWarningMark) {
      report.warnings.emplace_back(line.substr(kWarningMark.size()));
    } else if (line.substr(0, kName.size()) == kName) {
      report.failure = line.substr(kName.size());
    }
    start = end + 1;
  }
  return report;
}

// The outcome of a worker that ended.
DistrictResult Outcome(const District& district, const Worker& worker, const platform::ChildEnd& end) {
  WorkerReport report = ReadWorkerOutput(worker.process.ErrorOutput());
  DistrictResult result{district.headerFile, false, "", std::move(report.warnings)};
  if (end.exited && end.exitCode == 0) {
    result.converted = true;
  } else if (!end.exited) {
    result.message = "変換するプロセスが " + end.killedBy + " で止められました";
  } else {
    result.message = report.failure;
    if (result.message.empty()) {
      result.message = "変換するプロセスが終了コード " + std::to_string(end.exitCode) + " で終わりました";
    }
  }
  return result;
}

// "、警告 3 件" when there were warnings.
std::string WarningCount(const DistrictResult& result) {
  if (result.warnings.empty()) return "";
  return "、警告 " + std::to_string(result.warnings.size()) + " 件";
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
      err_ << "変換しました（" << district.workspace << "、" << figure << " 秒" << WarningCount(result)
           << "）\n";
    } else {
      err_ << "失敗しました: " << result.message << '\n';
    }
    err_ << std::flush;
  }

 private:
  std::ostream& err_;
  bool quiet_;
  size_t total_;
  size_t done_ = 0;
};

// The counts, then each district that failed or had warnings, in the order
// named, with its message and its warnings.
void PrintSummary(const std::vector<DistrictResult>& results, std::ostream& err) {
  size_t converted = 0;
  size_t warned = 0;
  for (const DistrictResult& result : results) {
    converted += result.converted ? 1 : 0;
    warned += result.warnings.empty() ? 0 : 1;
  }
  err << "変換 " << converted << " 件、失敗 " << results.size() - converted << " 件";
  if (warned > 0) err << "、警告のあった地区 " << warned << " 件";
  err << '\n';
  for (const DistrictResult& result : results) {
    if (result.converted && result.warnings.empty()) continue;
    err << "  " << result.headerFile << ": ";
    if (!result.converted) err << "失敗: " << result.message << WarningCount(result) << '\n';
    else err << "警告 " << result.warnings.size() << " 件\n";
    for (const std::string& warning : result.warnings) err << "    " << warning << '\n';
  }
  err << std::flush;
}

}  // namespace

std::vector<std::string> ReadHeaderList(const std::string& listFile) {
  const auto cannotRead = [&] {
    return std::runtime_error(listFile + ": 地区別情報ファイルの一覧を読めません");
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
  if (platform::SystemError error; !platform::MakeFolders(options.batchFolder, error)) {
    throw std::runtime_error(options.batchFolder + ": 出力フォルダを作れません（" +
                             Cp932ToUtf8Lossy(IoReason(error)) + "）");
  }
  PrintSettingsWarnings(LoadStyles(options), err);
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
      } catch (const std::system_error& error) {
        results[index] = {
            district.headerFile,
            false,
            "変換するプロセスを起動できません（エラー " + std::to_string(error.code().value()) + "）",
            {}};
        progress.Finished(results[index], district, 0);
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

#include "cli/batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/conversion_steps.h"
#include "app/run_outputs.h"
#include "cli/list_text.h"
#include "cli/worker_report.h"
#include "platform/child_process.h"
#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "platform/process_id.h"
#include "run/progress.h"
#include "toolkit/cp932.h"
#include "toolkit/display_text.h"
#include "toolkit/file_names.h"
#include "toolkit/interruption.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"
#include "toolkit/small_file.h"

namespace velmaran::cli {
namespace {

using Clock = std::chrono::steady_clock;

// The largest list of header files read: some hundred thousand names.
constexpr uint64_t kHeaderListLimit = uint64_t{16} << 20;

// One district to convert: the worker's arguments, or why it cannot start.
struct District {
  std::string headerFile;
  std::string workspace;
  std::string refusal;  // non-empty: fails without a worker
};

// A worker process at work on one district, and the file it tells the
// batch its outcome in.
struct Worker {
  platform::ChildProcess process;
  size_t district = 0;
  Clock::time_point start;
  std::string report;
};

// The name of a worker's report (UTF-8): in the batch folder, where the batch
// may write, named like the temporary files of a run; removed once read.
std::string WorkerReportName(const std::string& folder, size_t district) {
  return platform::JoinPath(folder, "velmaran-" + std::to_string(platform::CurrentProcessId()) + "-district" +
                                        std::to_string(district) + ".worker");
}

// The key under which a file is known to the file system: Windows does not
// tell "A.wor" from "a.wor".
std::string FileKey(std::string file) {
  if (platform::kWindowsFileNames) {
    for (char& c : file) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return file;
}

// The workspace of each district, and the districts refused before they start:
// a file name code page 932 cannot hold (folders may hold any character), a
// name the run would refuse, and one that would write a file an earlier
// district of the batch writes already: the same workspace, or a layer of
// the same name (X's AMap layer is XA's Map layer, XAMap.mif). A header file
// that is not there is left to its worker, which says so as a single run
// does (and finds one named in another letter case). The names are split in
// code page 932, where a "\" may be the second byte of a character.
std::vector<District> PlanDistricts(const std::vector<std::string>& headerFiles, const std::string& folder) {
  const std::string batchFolder = toolkit::NameText(folder);
  std::vector<District> districts;
  std::map<std::string, std::string> writerOf;  // output file's key -> header file of the district writing it
  for (const std::string& header : headerFiles) {
    District district{header, "", ""};
    run::RunNames names;
    try {
      const std::string cp932Header = toolkit::Cp932FileName(header);
      const std::string prefix = toolkit::FilePart(toolkit::RemoveExtension(cp932Header));
      names = run::DeriveRunNames(cp932Header, toolkit::JoinFileName(batchFolder, prefix + ".wor"));
    } catch (const toolkit::RunError& refused) {
      district.refusal = refused.Message().DisplayUtf8();
      districts.push_back(std::move(district));
      continue;
    }
    district.workspace = toolkit::NativePath(names.workspaceName);
    std::vector<std::string> files;
    for (const std::string& name : app::RunOutputFiles(names)) files.push_back(toolkit::NativePath(name));
    files.push_back(toolkit::NativePath(app::RunLockFile(names)));
    for (const std::string& file : files) {
      if (auto earlier = writerOf.find(FileKey(file)); earlier != writerOf.end()) {
        district.refusal =
            file + " は先に " + earlier->second + " が書きます。どちらかの名前を変えてください";
        break;
      }
    }
    if (district.refusal.empty()) {
      for (const std::string& file : files) writerOf.emplace(FileKey(file), header);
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

// Starts this program on one district; it reports to the batch in
// worker.report. Throws std::system_error when no process can be made.
void StartWorker(Worker& worker, const std::string& program, const Options& options,
                 const District& district) {
  platform::RemoveFile(worker.report);  // one of a batch that ended without removing it
  std::vector<std::string> arguments = {"--quiet", "--worker-report", worker.report};
  if (!options.settingsFile.empty()) arguments.insert(arguments.end(), {"--settings", options.settingsFile});
  arguments.insert(arguments.end(), {"--", district.headerFile, district.workspace});
  worker.process.Start(program, arguments);
  worker.start = Clock::now();
}

// The outcome of a worker that ended, from its report and how it ended; the
// report is removed.
DistrictResult Outcome(const District& district, const Worker& worker, const platform::ChildEnd& end) {
  std::optional<WorkerReport> report = ReadWorkerReport(worker.report);
  platform::RemoveFile(worker.report);
  DistrictResult result{district.headerFile, false, "", {}, {}};
  if (report) {
    for (const toolkit::UserText& warning : report->warnings)
      result.warnings.push_back(warning.DisplayUtf8());
  }
  if (end.exited && end.exitCode == 0 && report && report->converted) {
    result.converted = true;
    result.checked = report->checked;
  } else if (!end.exited) {
    result.message = "変換するプロセスが " + end.killedBy + " で止められました";
  } else if (report && !report->converted && !report->message.empty()) {
    result.message = report->message.DisplayUtf8();
  } else {
    result.message = "変換するプロセスが終了コード " + std::to_string(end.exitCode) + " で終わりました";
    if (!report) result.message += "（結果の報告がありません）";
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
    err_ << '[' << done_ << '/' << total_ << "] " << toolkit::EscapeControls(result.headerFile) << ": ";
    if (result.converted) {
      char figure[32];
      std::snprintf(figure, sizeof figure, "%.2f", seconds);
      err_ << "変換しました（" << toolkit::EscapeControls(district.workspace) << "、" << figure << " 秒"
           << WarningCount(result) << "、" << CheckCountsText(result.checked) << "）\n";
    } else {
      err_ << "失敗しました: " << toolkit::EscapeControls(result.message) << '\n';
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
  app::CheckCounts checked;
  for (const DistrictResult& result : results) {
    converted += result.converted ? 1 : 0;
    warned += result.warnings.empty() ? 0 : 1;
    checked.errors += result.checked.errors;
    checked.warnings += result.checked.warnings;
    checked.infos += result.checked.infos;
  }
  err << "変換 " << converted << " 件、失敗 " << results.size() - converted << " 件";
  if (warned > 0) err << "、警告のあった地区 " << warned << " 件";
  err << "、" << CheckCountsText(checked);
  err << '\n';
  for (const DistrictResult& result : results) {
    if (result.converted && result.warnings.empty()) continue;
    err << "  " << toolkit::EscapeControls(result.headerFile) << ": ";
    if (!result.converted)
      err << "失敗: " << toolkit::EscapeControls(result.message) << WarningCount(result) << '\n';
    else err << "警告 " << result.warnings.size() << " 件\n";
    for (const std::string& warning : result.warnings)
      err << "    " << toolkit::EscapeControls(warning) << '\n';
  }
  err << std::flush;
}

}  // namespace

std::string CheckCountsText(const app::CheckCounts& counts) {
  return "検査: エラー " + std::to_string(counts.errors) + " 件、警告 " + std::to_string(counts.warnings) +
         " 件、情報 " + std::to_string(counts.infos) + " 件";
}

std::vector<std::string> ReadHeaderList(const std::string& listFile) {
  // A regular file of a list's size only: a device or a pipe named by mistake
  // gives a message instead of eating memory or waiting forever.
  const std::string text =
      ListTextAsUtf8(toolkit::ReadSmallFile(toolkit::Cp932FileName(listFile), kHeaderListLimit), listFile);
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
                             toolkit::Cp932ToUtf8Lossy(toolkit::IoReason(error).Bytes()) + "）");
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
    // Once interrupted, no district is started; those at work end first (a
    // Ctrl+C reaches them too and they stop, removing what they had not finished).
    if (platform::InterruptSignal() != 0) {
      for (; next < districts.size(); ++next) {
        results[next] = {districts[next].headerFile, false, "中断されたため始めていません", {}, {}};
      }
    }
    while (running.size() < jobs && next < districts.size()) {
      const size_t index = next++;
      const District& district = districts[index];
      Worker worker;
      worker.district = index;
      worker.report = WorkerReportName(options.batchFolder, index);
      try {
        if (!district.refusal.empty()) throw std::runtime_error(district.refusal);
        StartWorker(worker, program, options, district);
        running.push_back(std::move(worker));
      } catch (const std::system_error& error) {
        results[index] = {
            district.headerFile,
            false,
            "変換するプロセスを起動できません（エラー " + std::to_string(error.code().value()) + "）",
            {},
            {}};
        progress.Finished(results[index], district, 0);
      } catch (const std::exception& error) {
        results[index] = {district.headerFile, false, error.what(), {}, {}};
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
  if (const int signal = platform::InterruptSignal(); signal != 0) throw toolkit::Interrupted(signal);
  return results;
}

}  // namespace velmaran::cli

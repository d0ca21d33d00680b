#include "cli/batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/conversion_steps.h"
#include "platform/child_process.h"
#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "toolkit/cp932.h"
#include "toolkit/display_text.h"
#include "toolkit/file_names.h"
#include "toolkit/interruption.h"
#include "toolkit/io_error.h"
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

// A worker process at work on one district.
struct Worker {
  platform::ChildProcess process;
  size_t district = 0;
  Clock::time_point start;
};

// The names of the files a district writes into the batch folder (code page
// 932): its workspace, its QGIS project, its lock file and every layer's pair.
std::vector<std::string> OutputNames(const std::string& cp932Prefix) {
  std::vector<std::string> names = {cp932Prefix + ".wor", cp932Prefix + ".qgs", cp932Prefix + ".lock"};
  for (std::string_view layer : OutputLayers()) {
    for (const char* extension : {".mif", ".mid"})
      names.push_back(cp932Prefix + std::string(layer) + extension);
  }
  return names;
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
// a header file that does not exist, a name code page 932 cannot hold, and
// one that would write a file an earlier district of the batch writes already:
// the same workspace, or a layer of the same name (X's AMap layer is XA's Map
// layer, XAMap.mif). The names are split in code page 932, where a "\" may be
// the second byte of a character.
std::vector<District> PlanDistricts(const std::vector<std::string>& headerFiles, const std::string& folder) {
  const std::string cp932Folder = Cp932FileName(folder);
  std::vector<District> districts;
  std::map<std::string, std::string> writerOf;  // output file's key -> header file of the district writing it
  for (const std::string& header : headerFiles) {
    District district{header, "", ""};
    const auto cp932Header = TryUtf8ToCp932(header);
    if (!cp932Header) {
      district.refusal = "the name has a character that code page 932 cannot hold";
      districts.push_back(std::move(district));
      continue;
    }
    const std::string prefix = FilePart(RemoveExtension(*cp932Header));
    district.workspace = Cp932ToUtf8Lossy(JoinFileName(cp932Folder, prefix + ".wor"));
    if (platform::KindOfPath(header) != platform::PathKind::File) {
      district.refusal = "no such header file";
    } else {
      std::vector<std::string> files;
      for (const std::string& name : OutputNames(prefix)) {
        files.push_back(Cp932ToUtf8Lossy(JoinFileName(cp932Folder, name)));
      }
      for (const std::string& file : files) {
        if (auto earlier = writerOf.find(FileKey(file)); earlier != writerOf.end()) {
          district.refusal = file + " is written by " + earlier->second + " already; rename one of them";
          break;
        }
      }
      if (district.refusal.empty()) {
        for (const std::string& file : files) writerOf.emplace(FileKey(file), header);
      }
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
  std::vector<std::string> arguments = {"--quiet"};
  if (!options.settingsFile.empty()) arguments.insert(arguments.end(), {"--settings", options.settingsFile});
  arguments.insert(arguments.end(), {"--", district.headerFile, district.workspace});
  worker.process.Start(program, arguments);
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

// The outcome of a worker that ended.
DistrictResult Outcome(const District& district, const Worker& worker, const platform::ChildEnd& end) {
  DistrictResult result{district.headerFile, false, ""};
  if (end.exited && end.exitCode == 0) {
    result.converted = true;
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
    err_ << '[' << done_ << '/' << total_ << "] " << EscapeControls(result.headerFile) << ": ";
    if (result.converted) {
      char figure[32];
      std::snprintf(figure, sizeof figure, "%.2f", seconds);
      err_ << "converted into " << EscapeControls(district.workspace) << " in " << figure << " s\n";
    } else {
      err_ << "failed: " << EscapeControls(result.message) << '\n';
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
  for (const DistrictResult& result : results) converted += result.converted ? 1 : 0;
  err << "converted " << converted << ", failed " << results.size() - converted << '\n';
  for (const DistrictResult& result : results) {
    if (!result.converted) {
      err << "  " << EscapeControls(result.headerFile) << ": " << EscapeControls(result.message) << '\n';
    }
  }
  err << std::flush;
}

}  // namespace

std::vector<std::string> ReadHeaderList(const std::string& listFile) {
  // A regular file of a list's size only: a device or a pipe named by mistake
  // gives a message instead of eating memory or waiting forever.
  const std::string text = ReadSmallFile(Cp932FileName(listFile), kHeaderListLimit);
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
    // Once interrupted, no district is started; those at work end first (a
    // Ctrl+C reaches them too and they stop, removing what they had not finished).
    if (platform::InterruptSignal() != 0) {
      for (; next < districts.size(); ++next) {
        results[next] = {districts[next].headerFile, false, "not started: interrupted"};
      }
    }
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
        results[index] = {district.headerFile, false, error.what()};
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
  if (const int signal = platform::InterruptSignal(); signal != 0) throw Interrupted(signal);
  return results;
}

}  // namespace velmaran::cli

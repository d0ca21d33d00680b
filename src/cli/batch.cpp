#include "cli/batch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "toolkit/file_names.h"

extern char** environ;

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
  pid_t pid = -1;
  size_t district = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> errors{nullptr, std::fclose};  // its standard error
  Clock::time_point start;
};

// The workspace of each district, and the districts refused before they start:
// a header file that does not exist, and a name whose workspace an earlier
// district of the batch writes already (it would overwrite that one's layers).
std::vector<District> PlanDistricts(const std::vector<std::string>& headerFiles, const std::string& folder) {
  std::vector<District> districts;
  std::map<std::string, std::string> writerOf;  // workspace -> header file of the district writing it
  for (const std::string& header : headerFiles) {
    District district{
        header, (std::filesystem::path(folder) / (FilePart(RemoveExtension(header)) + ".wor")).string(), ""};
    std::error_code error;
    if (!std::filesystem::is_regular_file(header, error)) {
      district.refusal = "no such header file";
    } else if (auto [earlier, added] = writerOf.emplace(district.workspace, header); !added) {
      district.refusal =
          district.workspace + " is written by " + earlier->second + " already; rename one of them";
    }
    districts.push_back(std::move(district));
  }
  return districts;
}

std::string ProgramPath() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot find this program's file: " + error.message());
  return program.string();
}

// Starts this program on one district, its standard error going to the
// worker's file. Throws std::system_error when no process can be made.
void StartWorker(Worker& worker, const std::string& program, const Options& options,
                 const District& district) {
  worker.errors.reset(std::tmpfile());
  if (!worker.errors) throw std::system_error(errno, std::generic_category(), "cannot make a temporary file");
  const int errorsFd = fileno(worker.errors.get());
  // Later workers must not inherit this file; dup2 in the child clears the flag on its copy.
  ::fcntl(errorsFd, F_SETFD, FD_CLOEXEC);

  std::vector<std::string> arguments = {program, "--quiet"};
  if (!options.settingsFile.empty()) arguments.insert(arguments.end(), {"--settings", options.settingsFile});
  arguments.insert(arguments.end(), {"--", district.headerFile, district.workspace});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errorsFd, STDERR_FILENO);
  const int error = posix_spawn(&worker.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::system_error(error, std::generic_category(), "cannot start a worker");
  worker.start = Clock::now();
}

// The first line the worker printed, without the program's name before it.
std::string WorkerMessage(std::FILE* errors) {
  std::string text;
  std::rewind(errors);
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, errors)) > 0;) text.append(buffer, got);
  if (const size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
  constexpr std::string_view kName = "velmaran-convert: ";
  if (text.compare(0, kName.size(), kName) == 0) text.erase(0, kName.size());
  return text;
}

// The outcome of a worker that ended with the given wait status.
DistrictResult Outcome(const District& district, Worker& worker, int status) {
  DistrictResult result{district.headerFile, false, ""};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    result.converted = true;
  } else if (WIFSIGNALED(status)) {
    result.message = std::string("the worker was killed by signal ") + std::to_string(WTERMSIG(status)) +
                     " (" + strsignal(WTERMSIG(status)) + ")";
  } else {
    result.message = WorkerMessage(worker.errors.get());
    if (result.message.empty())
      result.message = "the worker ended with status " + std::to_string(WEXITSTATUS(status));
  }
  return result;
}

pid_t WaitForAnyWorker(int& status) {
  for (;;) {
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid >= 0 || errno != EINTR) return pid;
  }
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
      err_ << "converted into " << district.workspace << " in " << figure << " s\n";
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
  for (const DistrictResult& result : results) converted += result.converted ? 1 : 0;
  err << "converted " << converted << ", failed " << results.size() - converted << '\n';
  for (const DistrictResult& result : results) {
    if (!result.converted) err << "  " << result.headerFile << ": " << result.message << '\n';
  }
  err << std::flush;
}

}  // namespace

std::vector<std::string> ReadHeaderList(const std::string& listFile) {
  std::ifstream in(listFile);
  if (!in) throw std::runtime_error(listFile + ": cannot read the list of header files");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) names.push_back(line);
  }
  if (in.bad()) throw std::runtime_error(listFile + ": cannot read the list of header files");
  return names;
}

std::vector<DistrictResult> RunBatch(const Options& options, std::ostream& err) {
  std::vector<std::string> headerFiles = options.headerFiles;
  if (!options.batchListFile.empty()) {
    std::vector<std::string> listed = ReadHeaderList(options.batchListFile);
    headerFiles.insert(headerFiles.end(), listed.begin(), listed.end());
  }
  std::filesystem::create_directories(options.batchFolder);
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
        results[index] = {district.headerFile, false, error.what()};
        progress.Finished(results[index], district, 0);
      }
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t pid = WaitForAnyWorker(status);
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "waiting for the workers");
    auto worker =
        std::find_if(running.begin(), running.end(), [pid](const Worker& w) { return w.pid == pid; });
    if (worker == running.end()) continue;
    const District& district = districts[worker->district];
    results[worker->district] = Outcome(district, *worker, status);
    progress.Finished(results[worker->district], district,
                      std::chrono::duration<double>(Clock::now() - worker->start).count());
    running.erase(worker);
  }
  PrintSummary(results, err);
  return results;
}

}  // namespace velmaran::cli

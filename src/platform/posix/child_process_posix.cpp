/*
 * Starts a worker program with posix_spawn and collects how it ended. The worker's standard input
 * is /dev/null. Its standard error, and its standard output when ChildOptions.keepOutput is set,
 * go into unnamed temporary files held in State, so they can be read back whole after the worker
 * ends. WaitForAnyChild reaps any child of the process, matches it to one of the given
 * ChildProcess objects by pid, and fills a ChildEnd with the exit code or the signal that ended
 * it. Each Start makes a fresh State behind state_.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/child_process.h"

// Passed to posix_spawn so the worker gets this process's environment.
extern char** environ;

namespace velmaran::platform {

struct ChildProcess::State {
  pid_t pid = -1;
  std::FILE* errors = nullptr;  // an unnamed temporary file: the worker's standard error
  std::FILE* output = nullptr;  // another for its standard output, when kept

  // The files close only here, so ErrorOutput and Output can be read any number of times while the
  // object lives.
  ~State() {
    if (errors != nullptr) std::fclose(errors);
    if (output != nullptr) std::fclose(output);
  }
};

namespace {

// An unnamed temporary file that later workers do not inherit (dup2 in the
// child clears the flag on its copy).
std::FILE* TemporaryFile() {
  // tmpfile's file is removed automatically when it is closed, so nothing is left in any folder.
  std::FILE* file = std::tmpfile();
  if (file == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary file");
  ::fcntl(fileno(file), F_SETFD, FD_CLOEXEC);
  return file;
}

std::string ReadWhole(std::FILE* file) {
  std::string text;
  if (file == nullptr) return text;
  // The child writes through a duplicate of the same open file, which leaves the shared offset at
  // the end of its writes, so reading has to start again from the beginning.
  std::rewind(file);
  char buffer[4096];
  // Reads 4096 bytes at a time until fread gives 0, at the end or on an error.
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  return text;
}

}  // namespace

ChildProcess::ChildProcess() = default;
ChildProcess::~ChildProcess() = default;
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;

void ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options) {
  // Replacing the State closes the files of any earlier Start on this object.
  state_ = std::make_unique<State>();
  state_->errors = TemporaryFile();
  if (options.keepOutput) state_->output = TemporaryFile();

  // argv[0] is the program path, followed by the arguments; the char pointers point into words,
  // which has to outlive the posix_spawn call.
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (state_->output != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, fileno(state_->output), STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, fileno(state_->errors), STDERR_FILENO);
  // The change of folder happens in the child before the program runs; an empty folder keeps the
  // current one.
  if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
  // posix_spawn does not search PATH, so program must be a path, and it returns an error number
  // instead of setting errno.
  const int error = posix_spawn(&state_->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::system_error(error, std::generic_category(), "cannot start a worker");
}

std::string ChildProcess::ErrorOutput() const { return state_ ? ReadWhole(state_->errors) : ""; }

std::string ChildProcess::Output() const { return state_ ? ReadWhole(state_->output) : ""; }

size_t WaitForAnyChild(std::span<ChildProcess* const> running, ChildEnd& end) {
  for (;;) {
    int status = 0;
    // waitpid(-1) reaps any child, including ones not in running; a signal in the middle of the
    // wait only restarts it.
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "waiting for the workers");
    }
    for (size_t index = 0; index < running.size(); ++index) {
      // Entries without a State have never been started and cannot match.
      if (!running[index]->state_ || running[index]->state_->pid != pid) continue;
      end = {};
      if (WIFEXITED(status)) {
        end.exited = true;
        end.exitCode = WEXITSTATUS(status);
      } else if (WIFSIGNALED(status)) {
        // For example, a child killed by signal 9 gives "signal 9 (" followed by the system's
        // description of that signal and ")".
        end.killedBy =
            "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
      } else {
        end.killedBy = "status " + std::to_string(status);
      }
      return index;
    }
    // Not one of ours: a process this one did not start through here.
  }
}

}  // namespace velmaran::platform

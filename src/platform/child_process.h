#pragma once
// Worker processes: started with arguments, their standard error kept for
// reading back once they end, waited for in any number.
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmaran::platform {

// How a worker ended.
struct ChildEnd {
  bool exited = false;   // it returned from main or called exit
  int exitCode = 0;      // when it exited
  std::string killedBy;  // when it did not: what ended it ("signal 9 (Killed)")
};

// How a worker is started.
struct ChildOptions {
  std::string folder;       // the folder it runs in (UTF-8); empty: this process's
  bool keepOutput = false;  // keep its standard output as well; else it goes nowhere
};

class ChildProcess {
 public:
  ChildProcess();
  ~ChildProcess();
  ChildProcess(ChildProcess&&) noexcept;
  ChildProcess& operator=(ChildProcess&&) noexcept;

  // Starts the program (UTF-8 name) with the arguments (UTF-8, without the
  // program's own name). Its standard input is empty; its standard error is
  // kept. Throws std::system_error when it cannot be started.
  void Start(const std::string& program, const std::vector<std::string>& arguments,
             const ChildOptions& options = {});

  // All it wrote to its standard error; read once it has ended.
  std::string ErrorOutput() const;
  // All it wrote to its standard output, when kept; read once it has ended.
  std::string Output() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
  friend size_t WaitForAnyChild(std::span<ChildProcess* const> running, ChildEnd& end);
};

// Waits until one of the running workers ends: its index in `running`, and
// how it ended. Throws std::system_error when waiting fails.
size_t WaitForAnyChild(std::span<ChildProcess* const> running, ChildEnd& end);

}  // namespace velmaran::platform

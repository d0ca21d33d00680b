#include "test_support/process.h"

#include <algorithm>

#include "platform/child_process.h"

namespace velmaran::testing {

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder) {
  platform::ChildProcess child;
  child.Start(program, arguments, {folder, true});
  platform::ChildProcess* running[] = {&child};
  platform::ChildEnd end;
  platform::WaitForAnyChild(running, end);
  return {end.exited ? end.exitCode : -1, child.Output(), child.ErrorOutput()};
}

ProcessResult RunConverter(std::string_view arguments, const std::string& folder) {
  std::vector<std::string> words;
  for (size_t start = 0; start < arguments.size();) {
    const size_t end = std::min(arguments.find(' ', start), arguments.size());
    if (end > start) words.emplace_back(arguments.substr(start, end - start));
    start = end + 1;
  }
  return RunProgram(VELMARAN_CONVERT_PATH, words, folder);
}

}  // namespace velmaran::testing

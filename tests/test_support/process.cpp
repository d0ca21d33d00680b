/*
 * Runs a program as a child process and returns its exit status with both output streams, raw and
 * in UTF-8 with LF. RunConverter splits a blank-separated argument string into words and passes
 * them to RunProgram with the converter's path. RunProgram starts the child, waits for it to end
 * and only then collects its output.
 */
#include "test_support/process.h"

#include <algorithm>

#include "platform/child_process.h"
#include "toolkit/cp932.h"
#include "toolkit/standard_text.h"

namespace velmaran::testing {
namespace {

// The program's text as the tests read it: UTF-8 with LF.
std::string AsUtf8Lines(const std::string& bytes) {
  // With UTF-8 output the bytes are returned unchanged, CR LF included.
  if (toolkit::DefaultOutputEncoding() == toolkit::OutputEncoding::Utf8) return bytes;
  // When the bytes do not convert, the raw bytes are used instead.
  std::string text = toolkit::TryCp932ToUtf8(bytes).value_or(bytes);
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly followed by LF is dropped; a lone CR stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines.push_back(text[i]);
  }
  return lines;
}

}  // namespace

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder) {
  platform::ChildProcess child;
  child.Start(program, arguments, {folder, true});
  platform::ChildProcess* running[] = {&child};
  platform::ChildEnd end;
  platform::WaitForAnyChild(running, end);
  const std::string out = child.Output();
  const std::string err = child.ErrorOutput();
  // A child that did not exit by itself gets the status -1.
  return {end.exited ? end.exitCode : -1, AsUtf8Lines(out), AsUtf8Lines(err), out, err};
}

ProcessResult RunConverter(std::string_view arguments, const std::string& folder) {
  std::vector<std::string> words;
  for (size_t start = 0; start < arguments.size();) {
    // When no blank remains, find gives npos, and min clamps it to the end. Runs of blanks yield
    // no empty words: "a  b" gives {"a", "b"}.
    const size_t end = std::min(arguments.find(' ', start), arguments.size());
    if (end > start) words.emplace_back(arguments.substr(start, end - start));
    start = end + 1;
  }
  return RunProgram(VELMARAN_CONVERT_PATH, words, folder);
}

}  // namespace velmaran::testing

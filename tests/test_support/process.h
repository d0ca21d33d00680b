#pragma once
// Runs a program of this project and captures its output and exit status.
#include <string>
#include <string_view>
#include <vector>

namespace velmaran::testing {

// The program's pipes carry code page 932 with CR LF on Windows (UTF-8
// elsewhere): out and err hold the text in UTF-8 with LF line ends on every
// platform, the raw members the bytes as written.
struct ProcessResult {
  int exitStatus = -1;  // -1 when the process did not exit by itself
  std::string out;      // standard output
  std::string err;      // standard error
  std::string rawOut;
  std::string rawErr;
};

// Runs the program with the arguments (UTF-8) in the folder, without a
// shell: the same on every platform.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder);

// Runs velmaran-convert in the folder with the arguments, words separated by
// blanks (no word of a test holds one).
ProcessResult RunConverter(std::string_view arguments, const std::string& folder);

}  // namespace velmaran::testing

#pragma once
// A data set D.* in a fresh folder of its own, converted in this process, for
// tests that try many inputs one after another: each case takes a new one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion_run.h"
#include "run/session.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/run_error.h"

namespace velmaran::testing {

class DataSet {
 public:
  // Writes D<extension> with exactly these bytes.
  void Bytes(const std::string& extension, std::string_view bytes) const {
    WriteFile(dir.Path() / ("D" + extension), bytes);
  }
  // Writes D<extension> with the lines (UTF-8), each ended by CR LF.
  void Lines(const std::string& extension, const std::vector<std::string>& utf8Lines) const {
    Bytes(extension, CrLfLines(utf8Lines));
  }

  // Converts into the same folder, workspace w.wor. The message of the
  // RunError that stopped the run, in UTF-8; nullopt when the run finished.
  std::optional<std::string> Convert() {
    try {
      RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
      return std::nullopt;
    } catch (const RunError& error) {
      return Cp932ToUtf8Lossy(error.what());
    }
  }

  // The bytes of an output file such as "Pnt.mid", split at CR LF.
  std::vector<std::string> RawLines(const std::string& layerFile) const {
    const std::string bytes = ReadFile(dir.Path() / ("D" + layerFile));
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
  }
  std::vector<std::string> Output(const std::string& layerFile) const {
    return ReadLinesUtf8(dir.Path() / ("D" + layerFile));
  }
  bool HasProgressLine(const std::string& utf8Line) const {
    for (const std::string& line : progress.lines) {
      if (line == utf8Line) return true;
    }
    return false;
  }

  TempDir dir;
  Session session;
  RecordingProgress progress;
};

}  // namespace velmaran::testing

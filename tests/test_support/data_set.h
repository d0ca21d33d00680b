#pragma once
// A data set D.* in a fresh temporary folder of its own, converted in this
// process into the same folder (workspace w.wor): write the input files,
// convert, read the output. A test may use one or many (each case a new one);
// a layer test's fixture is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion_run.h"
#include "app/conversion_steps.h"
#include "run/run_state.h"
#include "run/session.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/run_error.h"

namespace velmaran::testing {

class DataSet {
 public:
  // Writes D<extension> with exactly these bytes.
  void InputBytes(const std::string& extension, std::string_view bytes) const {
    WriteFile(dir.Path() / ("D" + extension), bytes);
  }
  // Writes D<extension> with the lines (UTF-8), each ended by CR LF.
  void Input(const std::string& extension, const std::vector<std::string>& utf8Lines) const {
    InputBytes(extension, CrLfLines(utf8Lines));
  }

  // Converts; a run that stops throws its RunError. A data set needs its
  // header file: when the test wrote none, one of a district in the local
  // system (zone 0) stands in.
  void Convert() {
    if (!Exists(".hed")) Input(".hed", {"1,A,0,,,,,,2,"});
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
  }

  // Runs the layer converters alone on a run of their own and gives it, for
  // the tests that look into what the layers registered. Without the extent
  // scan, the check and the workspace's tail; progress goes nowhere.
  const run::Run& ConvertLayers() {
    if (!Exists(".hed")) Input(".hed", {"1,A,0,,,,,,2,"});
    layerRun_ =
        std::make_unique<run::Run>(layerProgress_, run::DeriveRunNames(dir.Name("D.hed"), dir.Name("w")));
    for (const app::ConversionStep& step : app::ConversionSteps()) {
      const std::string path = dir.Name("D" + std::string(step.extension));
      if (std::filesystem::exists(dir.Path() / ("D" + std::string(step.extension))))
        step.convert(session, *layerRun_, path);
      if (step.followUp != nullptr) step.followUp(*layerRun_);
    }
    return *layerRun_;
  }

  // Converts; the message of the RunError that stopped the run, in UTF-8, or
  // nullopt when the run finished.
  std::optional<std::string> TryConvert() {
    try {
      Convert();
      return std::nullopt;
    } catch (const toolkit::RunError& error) {
      return toolkit::Cp932ToUtf8Lossy(error.what());
    }
  }

  // Lines of an output file such as "Pnt.mid", in UTF-8.
  std::vector<std::string> Output(const std::string& layerFile) const {
    return ReadLinesUtf8(dir.Path() / ("D" + layerFile));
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
  // The lines of a .mif file after its header (after the empty line that follows "Data").
  std::vector<std::string> Objects(const std::string& layer) const {
    std::vector<std::string> lines = Output(layer + ".mif");
    size_t data = 0;
    while (data < lines.size() && lines[data] != "Data") ++data;
    if (data + 2 > lines.size()) return {};
    return std::vector<std::string>(lines.begin() + static_cast<long>(data) + 2, lines.end());
  }
  bool Exists(const std::string& layerFile) const {
    return std::filesystem::exists(dir.Path() / ("D" + layerFile));
  }
  std::vector<std::string> Workspace() const { return ReadLinesUtf8(dir.Path() / "w.wor"); }
  // The workspace's "Map From" line; empty without one.
  std::string MapFromLine() const {
    for (const std::string& line : Workspace()) {
      if (line.rfind("Map From ", 0) == 0) return line;
    }
    return {};
  }

  bool HasProgressLine(const std::string& utf8Line) const {
    return std::find(progress.lines.begin(), progress.lines.end(), utf8Line) != progress.lines.end();
  }
  bool HasWarning(const std::string& utf8Line) const { return progress.HasWarning(utf8Line); }

  TempDir dir;
  run::Session session;
  RecordingProgress progress;

 private:
  RecordingProgress layerProgress_;
  std::unique_ptr<run::Run> layerRun_;
};

// The fixture of a layer's tests: one data set.
class LayerTest : public ::testing::Test, public DataSet {};

}  // namespace velmaran::testing

#pragma once
// A data set in a temporary folder, converted by a real run: write the input
// files (lines given in UTF-8), convert, then read the output as UTF-8 lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conversion_run.h"
#include "run/session.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"

namespace velmaran::testing {

class LayerFixture : public ::testing::Test {
 protected:
  // Writes D<extension> with the lines, each ended by CR LF.
  void Input(const std::string& extension, const std::vector<std::string>& utf8Lines) {
    WriteFile(dir.Path() / ("D" + extension), CrLfLines(utf8Lines));
  }
  // Writes D<extension> with exactly these bytes.
  void InputBytes(const std::string& extension, std::string_view bytes) {
    WriteFile(dir.Path() / ("D" + extension), bytes);
  }

  void Convert() { RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress); }

  // Lines of an output file such as "Pnt.mid", in UTF-8.
  std::vector<std::string> Output(const std::string& layerFile) {
    return ReadLinesUtf8(dir.Path() / ("D" + layerFile));
  }
  // The lines of a .mif file after its header (after the empty line that follows "Data").
  std::vector<std::string> Objects(const std::string& layer) {
    std::vector<std::string> lines = Output(layer + ".mif");
    size_t data = 0;
    while (data < lines.size() && lines[data] != "Data") ++data;
    if (data + 2 > lines.size()) return {};
    return std::vector<std::string>(lines.begin() + static_cast<long>(data) + 2, lines.end());
  }
  bool Exists(const std::string& layerFile) {
    return std::filesystem::exists(dir.Path() / ("D" + layerFile));
  }
  std::vector<std::string> Workspace() { return ReadLinesUtf8(dir.Path() / "w.wor"); }

  TempDir dir;
  Session session;
  RecordingProgress progress;
};

}  // namespace velmaran::testing

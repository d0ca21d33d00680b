#pragma once
// Progress that remembers its lines (converted to UTF-8) for assertions.
#include <string>
#include <vector>

#include "run/progress.h"
#include "toolkit/cp932.h"

namespace velmaran::testing {

class RecordingProgress : public Progress {
 public:
  void ReplaceFirstLine(std::string_view text) override {
    if (lines.empty()) lines.emplace_back();
    lines.front() = Cp932ToUtf8Lossy(text);
  }
  void AddLine(std::string_view text) override { lines.push_back(Cp932ToUtf8Lossy(text)); }
  void SetBusy(bool on) override { busyChanges.push_back(on); }

  std::vector<std::string> lines;
  std::vector<bool> busyChanges;
};

}  // namespace velmaran::testing

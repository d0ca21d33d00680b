#pragma once
// Progress that remembers its lines (converted to UTF-8) for assertions:
// steps and warnings apart, and both in the order they came.
#include <algorithm>
#include <string>
#include <vector>

#include "run/progress.h"
#include "toolkit/cp932.h"

namespace velmaran::testing {

class RecordingProgress : public run::Progress {
 public:
  void ReplaceFirstLine(const toolkit::UserText& text) override {
    if (lines.empty()) lines.emplace_back();
    lines.front() = toolkit::Cp932ToUtf8Lossy(text.Bytes());
  }
  void AddLine(const toolkit::UserText& text) override {
    lines.push_back(toolkit::Cp932ToUtf8Lossy(text.Bytes()));
    all.push_back(lines.back());
  }
  void AddWarning(const toolkit::UserText& text) override {
    warnings.push_back(toolkit::Cp932ToUtf8Lossy(text.Bytes()));
    all.push_back(warnings.back());
  }
  void SetBusy(bool on) override { busyChanges.push_back(on); }

  bool HasWarning(const std::string& utf8Text) const {
    return std::find(warnings.begin(), warnings.end(), utf8Text) != warnings.end();
  }

  std::vector<std::string> lines;     // steps; the first one replaced
  std::vector<std::string> warnings;  // warnings
  std::vector<std::string> all;       // steps added and warnings, in order
  std::vector<bool> busyChanges;
};

}  // namespace velmaran::testing

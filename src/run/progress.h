#pragma once
// How a conversion run reports what it does. The window, the command line
// and the tests each implement it. Texts are code page 932.
//
// Two kinds of line: steps say what the run is doing; warnings say what it
// found wrong in the data and what it did about it (a vertex left out, a
// figure without attributes), which the person checking the result must see
// even when the steps are not shown.
#include <cstdint>
#include <string_view>

namespace velmaran::run {

// What one part of the run cost.
struct StepTiming {
  double wallSeconds = 0;  // time that passed
  double cpuSeconds = 0;   // processor time of the process (user and system), which other work
                           // on the machine leaves alone
  uint64_t records = 0;    // input records read
};

// What begins a warning where warnings and steps share one screen (standard
// error, the window's log). UTF-8, the text of those screens.
inline constexpr std::string_view kWarningMark = "警告: ";

class Progress {
 public:
  virtual ~Progress() = default;
  virtual void ReplaceFirstLine(std::string_view cp932Text) = 0;
  virtual void AddLine(std::string_view cp932Text) = 0;
  // A sink that draws no line between the kinds shows a warning as a step.
  virtual void AddWarning(std::string_view cp932Text) { AddLine(cp932Text); }
  virtual void SetBusy(bool busy) = 0;
  // What a part of the run cost (the extent scan, each step with its
  // follow-up, the workspace tail); the text names the part.
  virtual void StepTimed(std::string_view cp932Text, const StepTiming& timing) {
    (void)cp932Text;
    (void)timing;
  }
};

// Reports nothing: for callers that only want the files.
class SilentProgress : public Progress {
 public:
  void ReplaceFirstLine(std::string_view) override {}
  void AddLine(std::string_view) override {}
  void SetBusy(bool) override {}
};

}  // namespace velmaran::run

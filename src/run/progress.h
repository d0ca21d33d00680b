#pragma once
// How a conversion run reports what it does. The window, the command line
// and the tests each implement it. Its texts are the user's (toolkit/user_text.h).
//
// Two kinds of line: steps say what the run is doing; warnings say what it
// found wrong in the data and what it did about it (a vertex left out, a
// figure without attributes), which the person checking the result must see
// even when the steps are not shown.
#include <cstdint>
#include <string_view>

#include "toolkit/user_text.h"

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
  virtual void ReplaceFirstLine(const toolkit::UserText& text) = 0;
  virtual void AddLine(const toolkit::UserText& text) = 0;
  // A sink that draws no line between the kinds shows a warning as a step.
  virtual void AddWarning(const toolkit::UserText& text) { AddLine(text); }
  virtual void SetBusy(bool busy) = 0;
  // What a part of the run cost (the extent scan, each step with its
  // follow-up, the workspace tail); the text names the part.
  virtual void StepTimed(const toolkit::UserText& text, const StepTiming& timing) {
    (void)text;
    (void)timing;
  }
};

// Reports nothing: for callers that only want the files.
class SilentProgress : public Progress {
 public:
  void ReplaceFirstLine(const toolkit::UserText&) override {}
  void AddLine(const toolkit::UserText&) override {}
  void SetBusy(bool) override {}
};

}  // namespace velmaran::run

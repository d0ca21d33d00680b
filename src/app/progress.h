#pragma once
// How a conversion run reports what it does. The window, the command line
// and the tests each implement it. Texts are code page 932.
#include <cstdint>
#include <string_view>

namespace velmaran {

class Progress {
 public:
  virtual ~Progress() = default;
  virtual void ReplaceFirstLine(std::string_view cp932Text) = 0;
  virtual void AddLine(std::string_view cp932Text) = 0;
  virtual void SetBusy(bool busy) = 0;
  // How long a part of the run took (the extent scan, each step with its
  // follow-up, the workspace tail) and how many input records it read; the
  // text names the part.
  virtual void StepTimed(std::string_view cp932Text, double seconds, uint64_t records) {
    (void)cp932Text;
    (void)seconds;
    (void)records;
  }
};

// Reports nothing: for callers that only want the files.
class SilentProgress : public Progress {
 public:
  void ReplaceFirstLine(std::string_view) override {}
  void AddLine(std::string_view) override {}
  void SetBusy(bool) override {}
};

}  // namespace velmaran

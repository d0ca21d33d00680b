#pragma once
// The findings a check lists, packed into bytes while it runs: a listed
// finding is kept in about a third of the memory of its Finding (whose many
// strings are mostly short or empty), and a list of 100,000 sits beside the
// check's largest tables. Unpacked once, when the list is taken.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check/finding.h"

namespace velmaran::check {

class PackedFindings {
 public:
  // Packs a finding; the number it returns takes it back.
  size_t Add(const Finding& finding);
  Finding Get(size_t packed) const;
  // Forgets a finding: its bytes are garbage, reused when the garbage outgrows the findings kept.
  void Remove(size_t packed);
  void Clear();

 private:
  struct Place {
    uint32_t chunk = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    bool live = false;
    std::shared_ptr<const FindingDetails> details;
  };
  void Compact();

  // Blocks of packed bytes that never move once written, so no room is wasted by a doubling.
  std::vector<std::string> chunks_;
  std::vector<Place> places_;
  std::vector<size_t> freePlaces_;
  size_t liveBytes_ = 0;
  size_t garbageBytes_ = 0;
};

}  // namespace velmaran::check

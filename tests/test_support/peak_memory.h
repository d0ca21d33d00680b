#pragma once
// The most memory the test process has held at once.
#include <cstdint>

namespace velmaran::testing {

// Peak resident memory (Linux) or peak working set (Windows), in kilobytes.
uint64_t PeakMemoryKilobytes();

}  // namespace velmaran::testing

// The libFuzzer entry of one target, chosen when the program is built
// (VELMARAN_FUZZ_TARGET).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const velmaran::fuzz::FuzzTarget* target = [] {
    const auto* found = velmaran::fuzz::FindFuzzTarget(VELMARAN_FUZZ_TARGET);
    if (found == nullptr) {
      std::fprintf(stderr, "no fuzz target %s\n", VELMARAN_FUZZ_TARGET);
      std::abort();
    }
    return found;
  }();
  target->run({data, size});
  return 0;
}

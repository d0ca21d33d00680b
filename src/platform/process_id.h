#pragma once
// The number the system knows this process by.
#include <cstdint>

namespace velmaran::platform {

uint64_t CurrentProcessId();

}  // namespace velmaran::platform

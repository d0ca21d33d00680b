/*
 * Reports the process's peak memory in kilobytes through the Windows process memory counters or
 * POSIX getrusage.
 */
#include "test_support/peak_memory.h"

#ifdef _WIN32
#include "platform/windows/windows_api.h"
// After <windows.h>, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace velmaran::testing {

uint64_t PeakMemoryKilobytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  // A failed query gives 0, not an error.
  if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
  // Bytes become kilobytes by integer division: 5,000,000 bytes gives 4882.
  return counters.PeakWorkingSetSize / 1024;
#else
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is already in kilobytes, so it is returned without division.
  return static_cast<uint64_t>(usage.ru_maxrss);
#endif
}

}  // namespace velmaran::testing

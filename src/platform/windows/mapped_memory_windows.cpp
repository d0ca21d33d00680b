#include <cstdint>
#include <cstring>

#include "platform/mapped_memory.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {
namespace {

// Windows hands out address ranges in units of 64 KiB.
constexpr size_t kGranule = size_t{64} << 10;

// Each table reserves this much address space once and commits pages as it
// grows, so growing never moves it until the range is used up. Addresses
// cost nothing on a 64-bit system; only committed pages count.
constexpr size_t kReservedRange = size_t{1} << 30;

// A range of `range` bytes (at least `bytes`) reserved, its first `bytes`
// committed (zero).
void* ReserveAndCommit(size_t range, size_t bytes) {
  if (range < bytes) range = bytes;
  void* block = ::VirtualAlloc(nullptr, range, MEM_RESERVE, PAGE_NOACCESS);
  // Little address space to spare: just what is asked for.
  if (block == nullptr && range > bytes) block = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
  if (block == nullptr) return nullptr;
  if (::VirtualAlloc(block, bytes, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    ::VirtualFree(block, 0, MEM_RELEASE);
    return nullptr;
  }
  return block;
}

}  // namespace

size_t MappedMemoryGranule() { return kGranule; }

void* MapMemory(size_t bytes) { return ReserveAndCommit(kReservedRange, bytes); }

void* GrowMappedMemory(void* block, size_t oldBytes, size_t newBytes) {
  char* end = static_cast<char*>(block) + oldBytes;
  MEMORY_BASIC_INFORMATION after{};
  // Still inside the range reserved: commit the next pages in place.
  if (::VirtualQuery(end, &after, sizeof after) == sizeof after && after.AllocationBase == block &&
      after.State == MEM_RESERVE && after.RegionSize >= newBytes - oldBytes) {
    return ::VirtualAlloc(end, newBytes - oldBytes, MEM_COMMIT, PAGE_READWRITE) != nullptr ? block : nullptr;
  }
  // The range is used up: a larger one, the records copied over.
  size_t range = kReservedRange;
  if (newBytes > kReservedRange / 2) range = newBytes <= SIZE_MAX / 2 ? 2 * newBytes : newBytes;
  void* grown = ReserveAndCommit(range, newBytes);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, block, oldBytes);
  ::VirtualFree(block, 0, MEM_RELEASE);
  return grown;
}

void UnmapMemory(void* block, size_t) { ::VirtualFree(block, 0, MEM_RELEASE); }

}  // namespace velmaran::platform

#include <sys/mman.h>

#include "platform/mapped_memory.h"

namespace velmaran::platform {
namespace {
// Large district tables are tens of megabytes, and on some machines (virtual
// ones above all) the first touch of each page is the dearest part of filling
// them: the memory is asked to be backed by huge pages, each of which takes
// 512 small ones at once. A huge page is resident as a whole, so a table's
// last one holds up to 2 MB it does not use: only a block of 32 MB and more
// asks for them, where that is a sixteenth at most (with a dozen smaller
// tables it came to a tenth of a check's peak).
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugePagesFrom = size_t{32} << 20;

void AskForHugePages(void* block, size_t bytes) {
  if (bytes >= kHugePagesFrom) ::madvise(block, bytes, MADV_HUGEPAGE);
}
}  // namespace

size_t MappedMemoryGranule() { return kHugePage; }

void* MapMemory(size_t bytes) {
  // An anonymous mapping takes no file: its descriptor is -1 by definition.
  // cppcheck-suppress invalidFunctionArg
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  AskForHugePages(block, bytes);
  return block;
}

void* GrowMappedMemory(void* block, size_t oldBytes, size_t newBytes) {
  // Remapping moves the pages, never the bytes in them.
  void* grown = ::mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
  if (grown == MAP_FAILED) return nullptr;
  AskForHugePages(grown, newBytes);
  return grown;
}

void UnmapMemory(void* block, size_t bytes) { ::munmap(block, bytes); }

}  // namespace velmaran::platform

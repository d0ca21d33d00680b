/*
 * Lists under a megabyte use the ordinary heap; larger ones get mapped pages, rounded up to the
 * platform's granule and unmapped with that same rounded size.
 */
#include "compare/system_memory.h"

#include <new>

#include "platform/mapped_memory.h"

namespace velmaran::compare {
namespace {

constexpr size_t kLargeList = size_t{1} << 20;

size_t Mapped(size_t bytes) {
  const size_t granule = platform::MappedMemoryGranule();
  return (bytes + granule - 1) / granule * granule;
}

}  // namespace

void* AllocateList(size_t bytes) {
  if (bytes < kLargeList) return ::operator new(bytes);
  void* block = platform::MapMemory(Mapped(bytes));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

// Must get the byte count that AllocateList got, since that count decides whether the block goes
// back to the heap or is unmapped.
void FreeList(void* block, size_t bytes) {
  if (bytes < kLargeList) return ::operator delete(block);
  platform::UnmapMemory(block, Mapped(bytes));
}

}  // namespace velmaran::compare

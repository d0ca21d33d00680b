#pragma once
// Memory for large tables that grow: taken from the system in whole pages,
// zero when first given, grown keeping its contents (it may move when it
// grows). Untouched pages cost nothing.
#include <cstddef>

namespace velmaran::platform {

// The unit the sizes are rounded up to.
size_t MappedMemoryGranule();

// Zeroed memory of `bytes` (a multiple of the granule); null when there is none.
void* MapMemory(size_t bytes);

// Grows memory from MapMemory from `oldBytes` to `newBytes`, keeping the
// contents; the new part is zero. The block may move: the result is its new
// place, null when there is no memory (the old block is then unchanged).
void* GrowMappedMemory(void* block, size_t oldBytes, size_t newBytes);

void UnmapMemory(void* block, size_t bytes);

}  // namespace velmaran::platform

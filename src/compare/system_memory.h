#pragma once
// Storage for the long lists of the comparison: a list of a megabyte or more
// is memory from the system, given back to it whole when the list goes (the
// heap may keep what it frees), so that the checks that follow the
// comparison find it free. Room a list has and has not written costs nothing.
#include <cstddef>

namespace velmaran::compare {

void* AllocateList(size_t bytes);
void FreeList(void* block, size_t bytes);

template <typename T>
struct SystemAllocator {
  using value_type = T;
  SystemAllocator() = default;
  template <typename U>
  explicit SystemAllocator(const SystemAllocator<U>&) {}
  T* allocate(size_t count) { return static_cast<T*>(AllocateList(count * sizeof(T))); }
  void deallocate(T* block, size_t count) { FreeList(block, count * sizeof(T)); }
  bool operator==(const SystemAllocator&) const = default;
};

}  // namespace velmaran::compare

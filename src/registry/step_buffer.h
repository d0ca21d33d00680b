#pragma once
// Storage for the registries: a block of plain records that changes size only
// when asked to, keeping what it holds. The registries ask for growth in fixed
// steps and see exactly the size they asked for; underneath, the memory grows
// at least by half of itself when it must grow at all. The block is memory of
// its own from the system, grown without copying the records where the system
// allows, and never touching memory they do not use: a table of a million
// records filled in steps of ten thousand costs its own pages and no more.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#endif
#endif

#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/mapped_memory.h"

namespace velmaran::registry {

template <typename T>
class StepBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");

 public:
  StepBuffer() = default;
  ~StepBuffer() { Release(); }
  StepBuffer(const StepBuffer&) = delete;
  StepBuffer& operator=(const StepBuffer&) = delete;
  StepBuffer(StepBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        reserved_(std::exchange(other.reserved_, 0)),
        clean_(std::exchange(other.clean_, 0)),
        mapped_(std::exchange(other.mapped_, 0)) {}
  StepBuffer& operator=(StepBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(reserved_, other.reserved_);
    std::swap(clean_, other.clean_);
    std::swap(mapped_, other.mapped_);
    return *this;
  }

  // Makes room for `size` records; the first records are kept and new ones
  // are zero bytes. Throws std::bad_alloc when memory runs out.
  void Resize(size_t size) {
    if (size == 0) return Release();
    if (size > reserved_) Reserve(size > reserved_ + reserved_ / 2 ? size : reserved_ + reserved_ / 2);
    MarkInUse(size);
    // Records past `clean_` were never written: fresh mapped memory is zero already.
    if (size > size_ && size_ < clean_) {
      const size_t end = size < clean_ ? size : clean_;
      std::memset(static_cast<void*>(data_ + size_), 0, (end - size_) * sizeof(T));
    }
    size_ = size;
    if (clean_ < size_) clean_ = size_;
  }

  void Release() {
    OpenToSanitizer();
    if (data_ != nullptr) platform::UnmapMemory(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    reserved_ = 0;
    clean_ = 0;
    mapped_ = 0;
  }

  T* Data() { return data_; }
  const T* Data() const { return data_; }
  size_t Size() const { return size_; }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }

 private:
  void Reserve(size_t records) {
    // Whole granules of the system's memory, and as many records as they
    // hold. A small table only reserves addresses for the rest of its granule.
    const size_t granule = platform::MappedMemoryGranule();
    if (records > (std::numeric_limits<size_t>::max() - granule) / sizeof(T)) throw std::bad_alloc();
    const size_t bytes = (records * sizeof(T) + granule - 1) / granule * granule;
    void* block;
    if (data_ == nullptr) {
      block = platform::MapMemory(bytes);
    } else {
      OpenToSanitizer();
      block = platform::GrowMappedMemory(data_, mapped_, bytes);
    }
    if (block == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(block);
    mapped_ = bytes;
    reserved_ = bytes / sizeof(T);
  }

  // The address sanitizer cannot see the bounds of a mapping it did not make:
  // it is told that the records from `size` on are not to be touched, so a
  // read past the end of a table is reported as it would be on the heap.
  // Before the mapping moves or goes, all of it is open again, so the
  // addresses carry no stale marks. Without the sanitizer these do nothing.
  void MarkInUse([[maybe_unused]] size_t size) {
#ifdef ASAN_POISON_MEMORY_REGION
    OpenToSanitizer();
    if (data_ != nullptr) ASAN_POISON_MEMORY_REGION(data_ + size, mapped_ - size * sizeof(T));
#endif
  }
  void OpenToSanitizer() {
#ifdef ASAN_UNPOISON_MEMORY_REGION
    if (data_ != nullptr) ASAN_UNPOISON_MEMORY_REGION(data_, mapped_);
#endif
  }

  T* data_ = nullptr;
  size_t size_ = 0;      // records in use, as the owner asked for
  size_t reserved_ = 0;  // records the mapped pages hold
  size_t clean_ = 0;     // records from here on were never in use and are zero
  size_t mapped_ = 0;    // bytes mapped
};

}  // namespace velmaran::registry

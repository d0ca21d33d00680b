#pragma once
// Storage for the registries: a block of plain records that changes size only
// when asked to, keeping what it holds. The registries ask for growth in fixed
// steps and see exactly the size they asked for; underneath, the memory grows
// at least by half of itself when it must grow at all, so that filling a table
// of a million records in steps of ten thousand does not copy it a hundred
// times over.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace velmaran {

template <typename T>
class StepBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");

 public:
  StepBuffer() = default;
  ~StepBuffer() { std::free(data_); }
  StepBuffer(const StepBuffer&) = delete;
  StepBuffer& operator=(const StepBuffer&) = delete;
  StepBuffer(StepBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        reserved_(std::exchange(other.reserved_, 0)) {}
  StepBuffer& operator=(StepBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(reserved_, other.reserved_);
    return *this;
  }

  // Makes room for `size` records; the first records are kept and new ones
  // are zero bytes. Throws std::bad_alloc when memory runs out.
  void Resize(size_t size) {
    if (size == 0) return Release();
    if (size > reserved_) Reserve(size > reserved_ + reserved_ / 2 ? size : reserved_ + reserved_ / 2);
    if (size > size_) std::memset(static_cast<void*>(data_ + size_), 0, (size - size_) * sizeof(T));
    size_ = size;
  }

  void Release() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
    reserved_ = 0;
  }

  T* Data() { return data_; }
  const T* Data() const { return data_; }
  size_t Size() const { return size_; }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }

 private:
  void Reserve(size_t reserved) {
    if (reserved > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_alloc();
    void* grown = std::realloc(data_, reserved * sizeof(T));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    reserved_ = reserved;
  }

  T* data_ = nullptr;
  size_t size_ = 0;      // records in use, as the owner asked for
  size_t reserved_ = 0;  // records the memory holds
};

}  // namespace velmaran

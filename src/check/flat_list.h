#pragma once
// A list of plain records in one mapped block that grows by remapping
// (StepBuffer): growing never copies the records, and the memory comes in
// huge pages. The check's tables of points, parcels, figures and vertices
// hold millions of records, and on a virtual machine the first touch of
// fresh small pages costs more than the work done on them.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

#include "registry/step_buffer.h"

namespace velmaran::check {

template <typename T>
class FlatList {
 public:
  FlatList() = default;
  FlatList(FlatList&& other) noexcept
      : buffer_(std::move(other.buffer_)), size_(std::exchange(other.size_, 0)) {}
  FlatList& operator=(FlatList&& other) noexcept {
    std::swap(buffer_, other.buffer_);
    std::swap(size_, other.size_);
    return *this;
  }
  // A copy holds the same records in a block of its own.
  FlatList(const FlatList& other) { Append(other.begin(), other.size()); }
  FlatList& operator=(const FlatList& other) {
    if (this != &other) {
      buffer_.Release();
      size_ = 0;
      Append(other.begin(), other.size());
    }
    return *this;
  }

  void push_back(const T& record) {
    if (size_ == buffer_.Size()) buffer_.Resize(size_ < kFirstSize ? kFirstSize : size_ * 2);
    buffer_[size_++] = record;
  }

  // Appends records from elsewhere (not from this list).
  void Append(const T* records, size_t count) {
    if (count == 0) return;
    if (size_ + count > buffer_.Size()) {
      const size_t doubled = size_ * 2;
      const size_t needed = size_ + count;
      buffer_.Resize(std::max({doubled, needed, kFirstSize}));
    }
    std::memcpy(static_cast<void*>(buffer_.Data() + size_), records, count * sizeof(T));
    size_ += count;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t index) { return buffer_[index]; }
  const T& operator[](size_t index) const { return buffer_[index]; }
  T* begin() { return buffer_.Data(); }
  T* end() { return buffer_.Data() + size_; }
  const T* begin() const { return buffer_.Data(); }
  const T* end() const { return buffer_.Data() + size_; }
  std::span<T> Span() { return {buffer_.Data(), size_}; }
  std::span<const T> Span() const { return {buffer_.Data(), size_}; }

 private:
  static constexpr size_t kFirstSize = 4096 / sizeof(T) + 1;
  registry::StepBuffer<T> buffer_;
  size_t size_ = 0;
};

}  // namespace velmaran::check

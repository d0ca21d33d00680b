#pragma once
// A growing block of bytes that holds texts back to back, with no separator
// and no terminator. A text is known by its 1-based start and its length.
#include <cstdint>
#include <string_view>

#include "registry/step_buffer.h"

namespace velmaran::registry {

class TextPool {
 public:
  static constexpr int32_t kGrowthStep = 10240;
  static constexpr size_t kMaxTextBytes = 255;

  // Appends the text cut to its first 255 bytes and gives its start and
  // length. An empty text takes no bytes and starts at the bytes in use + 1.
  void Append(std::string_view text, int32_t& pos, int16_t& len);

  // The text at pos with len bytes; the empty text when len is 0 or the range
  // lies outside the bytes in use.
  std::string_view Text(int32_t pos, int32_t len) const {
    if (len <= 0 || pos < 1 || pos > used_ || len > used_ - (pos - 1)) return {};
    return {bytes_.Data() + (pos - 1), static_cast<size_t>(len)};
  }

  void Release();

  int32_t Used() const { return used_; }
  int32_t Size() const { return static_cast<int32_t>(bytes_.Size()); }

 private:
  StepBuffer<char> bytes_;
  int32_t used_ = 0;
};

}  // namespace velmaran::registry

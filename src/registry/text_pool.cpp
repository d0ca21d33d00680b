#include "registry/text_pool.h"

#include <cstring>
#include <limits>
#include <new>

#include "registry/byte_text.h"

namespace velmaran::registry {

void TextPool::Append(std::string_view text, int32_t& pos, int16_t& len) {
  const std::string_view stored = CutBytes(text, kMaxTextBytes);
  const auto length = static_cast<int32_t>(stored.size());
  // Positions are 32-bit; a pool that would outgrow them counts as exhausted memory.
  if (used_ > std::numeric_limits<int32_t>::max() - kGrowthStep - length) throw std::bad_alloc();
  pos = used_ + 1;
  len = static_cast<int16_t>(length);
  used_ += length;
  // One step always suffices: a text is at most 255 bytes.
  if (used_ > Size()) bytes_.Resize(bytes_.Size() + kGrowthStep);
  if (length != 0) std::memcpy(bytes_.Data() + (pos - 1), stored.data(), stored.size());
}

void TextPool::Release() {
  bytes_.Release();
  used_ = 0;
}

}  // namespace velmaran::registry

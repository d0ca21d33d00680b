#include "compare/prefix_sort.h"

namespace velmaran::compare {
namespace {

// Eight bytes from `from`, big end first, zeros past the end: two texts whose
// integers differ are in the order of those.
uint64_t Bytes(std::string_view text, size_t from) {
  uint64_t bytes = 0;
  for (size_t i = from; i < from + 8; ++i)
    bytes = (bytes << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  return bytes;
}

// An integer as an unsigned one of the same order.
uint64_t Ordered(int32_t value) { return static_cast<uint32_t>(value) ^ 0x80000000u; }

}  // namespace

KeyPrefix PrefixOf(std::string_view name) { return {Bytes(name, 0), Bytes(name, 8)}; }

KeyPrefix PrefixOf(const ParcelKeyView& key) {
  return {Ordered(key.oaza) << 32 | Ordered(key.koaza), Bytes(key.lot, 0)};
}

}  // namespace velmaran::compare

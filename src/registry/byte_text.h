#pragma once
// Byte-string helpers shared by the registries. Texts are code page 932
// bytes and are ordered as bytes, never as characters.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmaran::registry {

// Byte order: unsigned bytes over the common length, then the shorter text
// first (so a text sorts after every proper prefix of itself). Negative, zero
// or positive like memcmp.
inline int CompareBytes(std::string_view a, std::string_view b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  if (common != 0) {
    if (const int order = std::memcmp(a.data(), b.data(), common); order != 0) return order;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first `maxBytes` bytes, even where that splits a double-byte character.
inline std::string_view CutBytes(std::string_view text, size_t maxBytes) {
  return text.size() > maxBytes ? text.substr(0, maxBytes) : text;
}

// The first eight bytes as a big-endian number, zero bytes added to a shorter
// text. Of two texts, the one with the smaller prefix comes first in byte
// order; equal prefixes leave the order to CompareBytes. Sorting and searching
// by prefix first keeps most comparisons away from the text pools.
inline uint64_t BytePrefix(std::string_view text) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  return prefix;
}

}  // namespace velmaran::registry

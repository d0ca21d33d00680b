#include "toolkit/text_width.h"

#include <array>
#include <cstdint>

namespace velmaran::toolkit {
namespace {

struct SymbolPair {
  unsigned char half;
  uint16_t full;
};

// The 32 ASCII symbols and the 8 half-width katakana punctuation marks with
// their full-width code page 932 partners.
constexpr SymbolPair kSymbols[] = {
    {0x21, 0x8149}, {0x22, 0x8168}, {0x23, 0x8194}, {0x24, 0x8190}, {0x25, 0x8193}, {0x26, 0x8195},
    {0x27, 0x8166}, {0x28, 0x8169}, {0x29, 0x816A}, {0x2A, 0x8196}, {0x2B, 0x817B}, {0x2C, 0x8143},
    {0x2D, 0x817C}, {0x2E, 0x8144}, {0x2F, 0x815E}, {0x3A, 0x8146}, {0x3B, 0x8147}, {0x3C, 0x8183},
    {0x3D, 0x8181}, {0x3E, 0x8184}, {0x3F, 0x8148}, {0x40, 0x8197}, {0x5B, 0x816D}, {0x5C, 0x818F},
    {0x5D, 0x816E}, {0x5E, 0x814F}, {0x5F, 0x8151}, {0x60, 0x814D}, {0x7B, 0x816F}, {0x7C, 0x8162},
    {0x7D, 0x8170}, {0x7E, 0x8150}, {0xA1, 0x8142}, {0xA2, 0x8175}, {0xA3, 0x8176}, {0xA4, 0x8141},
    {0xA5, 0x8145}, {0xB0, 0x815B}, {0xDE, 0x814A}, {0xDF, 0x814B},
};

// The full-width code of each single byte; 0 for a byte without one.
constexpr std::array<uint16_t, 256> BuildFullWidthTable() {
  std::array<uint16_t, 256> table{};
  table[0x20] = 0x8140;
  for (uint16_t i = 0; i < 26; ++i) {
    table[0x41 + i] = static_cast<uint16_t>(0x8260 + i);
    table[0x61 + i] = static_cast<uint16_t>(0x8281 + i);
  }
  for (uint16_t i = 0; i < 10; ++i) table[0x30 + i] = static_cast<uint16_t>(0x824F + i);
  for (const SymbolPair& pair : kSymbols) table[pair.half] = pair.full;
  return table;
}

constexpr auto kFullWidth = BuildFullWidthTable();

// Every full-width form lies in 0x8100..0x82FF, so the inverse table is
// indexed by the code minus 0x8100; 0 marks a character without a partner.
constexpr uint16_t kHalfWidthBase = 0x8100;

constexpr std::array<unsigned char, 0x200> BuildHalfWidthTable() {
  std::array<unsigned char, 0x200> table{};
  for (size_t byte = 0; byte < kFullWidth.size(); ++byte) {
    if (kFullWidth[byte] != 0) table[kFullWidth[byte] - kHalfWidthBase] = static_cast<unsigned char>(byte);
  }
  return table;
}

constexpr auto kHalfWidth = BuildHalfWidthTable();

// The half-width partner of a two-byte character, or 0 when it has none.
unsigned char HalfWidthOf(unsigned char lead, unsigned char trail) {
  const unsigned code = (static_cast<unsigned>(lead) << 8) | trail;
  if (code < kHalfWidthBase || code - kHalfWidthBase >= kHalfWidth.size()) return 0;
  return kHalfWidth[code - kHalfWidthBase];
}

}  // namespace

std::string ToFullWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsCp932LeadByte(byte)) {
      out.append(text.substr(i, 2));  // the whole character, or a lone lead byte at the end
      ++i;
      continue;
    }
    const uint16_t full = kFullWidth[byte];
    if (full == 0) {
      out.push_back(text[i]);
    } else {
      out.push_back(static_cast<char>(full >> 8));
      out.push_back(static_cast<char>(full & 0xFF));
    }
  }
  return out;
}

std::string ToHalfWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsCp932LeadByte(byte) || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const unsigned char half = HalfWidthOf(byte, static_cast<unsigned char>(text[i + 1]));
    if (half == 0) {
      out.append(text.substr(i, 2));
    } else {
      out.push_back(static_cast<char>(half));
    }
    ++i;
  }
  return out;
}

bool HasDoubleByte(std::string_view text) {
  if (text.empty()) return true;
  for (char c : text) {
    if (IsDoubleByteLead(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

}  // namespace velmaran::toolkit

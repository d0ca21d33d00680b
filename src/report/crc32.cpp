#include "report/crc32.h"

#include <array>

namespace velmaran::report {
namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

// a × b modulo the polynomial, both reflected (the top bit is x^0).
constexpr uint32_t MultiplyModulo(uint32_t a, uint32_t b) {
  uint32_t product = 0;
  for (uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
    if ((a & bit) != 0) product ^= b;
    b = (b & 1) != 0 ? (b >> 1) ^ kPolynomial : b >> 1;
  }
  return product;
}

// x^(2^k) modulo the polynomial, for k from 0; they repeat after 32 (x^(2^32) is x again).
constexpr std::array<uint32_t, 32> MakePowers() {
  std::array<uint32_t, 32> powers{};
  powers[0] = 1u << 30;  // x^1
  for (size_t k = 1; k < powers.size(); ++k) powers[k] = MultiplyModulo(powers[k - 1], powers[k - 1]);
  return powers;
}

constexpr std::array<uint32_t, 32> kPowers = MakePowers();
static_assert(MultiplyModulo(kPowers[31], kPowers[31]) == kPowers[0]);

}  // namespace

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  crc = ~crc;
  for (char c : bytes) crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Crc32Joined(uint32_t first, uint32_t second, uint64_t secondLength) {
  // Moving the first CRC past the second piece's bits is multiplying it by x^(8 × length).
  uint32_t shift = 1u << 31;  // x^0
  for (size_t k = 3; secondLength != 0; secondLength >>= 1, ++k) {
    if ((secondLength & 1) != 0) shift = MultiplyModulo(kPowers[k % 32], shift);
  }
  return MultiplyModulo(shift, first) ^ second;
}

}  // namespace velmaran::report

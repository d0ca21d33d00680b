#pragma once
// CRC-32 as zip files use it (the polynomial 0xEDB88320, reflected).
#include <cstdint>
#include <string_view>

namespace velmaran::report {

// The CRC of the bytes, continuing from the CRC of the bytes before them
// (0 for the first).
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

// The CRC of two pieces one after the other, from the CRC of each and the
// second one's length: for a piece whose CRC is known before the bytes that
// go in front of it are.
uint32_t Crc32Joined(uint32_t first, uint32_t second, uint64_t secondLength);

}  // namespace velmaran::report

#pragma once
// CRC-32 as zip files use it (the polynomial 0xEDB88320, reflected).
#include <cstdint>
#include <string_view>

namespace velmaran::report {

// The CRC of the bytes, continuing from the CRC of the bytes before them
// (0 for the first).
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace velmaran::report

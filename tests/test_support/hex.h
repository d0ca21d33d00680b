#pragma once
// Bytes shown as hexadecimal pairs ("82 60 "), for failure messages about
// texts whose bytes matter.
#include <string>
#include <string_view>

namespace velmaran::testing {

inline std::string Hex(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    out += "0123456789ABCDEF"[b >> 4];
    out += "0123456789ABCDEF"[b & 15];
    out += ' ';
  }
  return out;
}

}  // namespace velmaran::testing

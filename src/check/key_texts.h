#pragma once
// The key texts (大字コード, 小字コード, 地番) of many records, as the file
// gives them, packed into one block: a finding quotes them as they were read.
#include <cstdint>
#include <string>
#include <string_view>

#include "check/finding.h"
#include "check/flat_list.h"

namespace velmaran::check {

struct KeyRef {
  uint32_t pos = 0;
  uint8_t oazaLen = 0;
  uint8_t koazaLen = 0;
  uint8_t lotLen = 0;
};

class KeyTexts {
 public:
  static constexpr size_t kMaxBytes =
      255;  // of each text; longer ones are cut, as the registry cuts lot numbers

  KeyRef Add(std::string_view oaza, std::string_view koaza, std::string_view lot);
  ParcelKey Key(const KeyRef& ref) const;
  std::string_view Lot(const KeyRef& ref) const {
    return Bytes().substr(ref.pos + ref.oazaLen + ref.koazaLen, ref.lotLen);
  }
  // "1,2,3-1"
  std::string Text(const KeyRef& ref) const;

 private:
  std::string_view Bytes() const { return {bytes_.begin(), bytes_.size()}; }

  FlatList<char> bytes_;
};

}  // namespace velmaran::check

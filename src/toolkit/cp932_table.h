#pragma once
// The code page 932 character set in both directions, as tables made from
// glibc's iconv by tools/make-cp932-table (cp932_table.cpp), so that every
// platform converts alike. cp932.cpp reads them.
#include <cstdint>

namespace velmaran::cp932_table {

// Marks a byte or a code that is no character, and a character without code.
inline constexpr std::uint16_t kNone = 0xFFFF;

// Decoding. A byte that is a character on its own: kSingleByte[byte]. A lead
// byte: kLeadRow[lead] is its row of kDoubleByte (kNoRow for a byte that
// leads no character), indexed by trail byte less kFirstTrail.
inline constexpr std::uint8_t kNoRow = 0xFF;
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kLastTrail = 0xFC;
inline constexpr unsigned kTrailCount = kLastTrail - kFirstTrail + 1;
extern const std::uint16_t kSingleByte[256];
extern const std::uint8_t kLeadRow[256];
extern const std::uint16_t kDoubleByte[][kTrailCount];

// Encoding, for characters below U+10000 (no other has a code). The
// characters of one page (256 code points alike but for the low byte) that
// have a code are the set bits of its map, four words of 64 characters each;
// the codes of a word's characters follow one another in kCodes from the
// word's first, in the order of the characters. A code below 0x100 is a
// single byte.
struct EncodePage {
  std::uint64_t map[4];
  std::uint16_t first[4];
};
extern const std::uint8_t kPageIndex[256];  // the page's index in kPages; 0 for none
extern const EncodePage kPages[];
extern const std::uint16_t kCodes[];

// Unicode's tag characters: glibc's encoder drops them, and so do we.
inline constexpr char32_t kFirstDropped = 0xE0000;
inline constexpr char32_t kLastDropped = 0xE007F;

}  // namespace velmaran::cp932_table

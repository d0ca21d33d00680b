/*
 * Packs each record's three key texts end to end into one growing byte list. Add returns a KeyRef
 * with the starting offset and the three lengths, and Key, Lot and Text cut the texts back out by
 * those numbers.
 */
#include "check/key_texts.h"

#include "check/value_text.h"
#include "registry/byte_text.h"

namespace velmaran::check {

KeyRef KeyTexts::Add(std::string_view oaza, std::string_view koaza, std::string_view lot) {
  // Cutting each text to kMaxBytes keeps its length within the uint8_t fields of KeyRef.
  oaza = registry::CutBytes(oaza, kMaxBytes);
  koaza = registry::CutBytes(koaza, kMaxBytes);
  lot = registry::CutBytes(lot, kMaxBytes);
  KeyRef ref{static_cast<uint32_t>(bytes_.size()), static_cast<uint8_t>(oaza.size()),
             static_cast<uint8_t>(koaza.size()), static_cast<uint8_t>(lot.size())};
  bytes_.Append(oaza.data(), oaza.size());
  bytes_.Append(koaza.data(), koaza.size());
  bytes_.Append(lot.data(), lot.size());
  return ref;
}

ParcelKey KeyTexts::Key(const KeyRef& ref) const {
  const std::string_view texts = Bytes();
  // The texts sit one after another from pos. Example: "1", "2" and "3-1" added at pos 10 put the
  // lot at 12, 3 bytes long.
  return ParcelKey{std::string(texts.substr(ref.pos, ref.oazaLen)),
                   std::string(texts.substr(ref.pos + ref.oazaLen, ref.koazaLen)),
                   std::string(texts.substr(ref.pos + ref.oazaLen + ref.koazaLen, ref.lotLen))};
}

std::string KeyTexts::Text(const KeyRef& ref) const {
  const ParcelKey key = Key(ref);
  return KeyText(key.oaza, key.koaza, key.lot);
}

}  // namespace velmaran::check

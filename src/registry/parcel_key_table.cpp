/*
 * Fills, sorts and searches the key-only parcel table, handing order and lookup to ParcelKeyOrder
 * so that its results match ParcelRegistry's.
 */
#include "registry/parcel_key_table.h"

#include <limits>
#include <new>

namespace velmaran::registry {

void ParcelKeyTable::Add(int32_t oazaCode, int32_t koazaCode, std::string_view lotNumber) {
  // Counts are 32-bit; a table that would outgrow them counts as exhausted memory.
  if (count_ >= std::numeric_limits<int32_t>::max() - kGrowthStep) throw std::bad_alloc();
  // Grows when the next count reaches the capacity: from capacity 0 the first Add resizes to 10001
  // slots and sets the capacity to 10000, slot 0 staying unused.
  if (count_ + 1 >= capacity_) {
    keys_.Resize(static_cast<size_t>(capacity_) + kGrowthStep + 1);
    capacity_ += kGrowthStep;
  }
  Key key{oazaCode, koazaCode};
  lotNumbers_.Append(lotNumber, key.lotNumberPos, key.lotNumberLen);
  // Pre-increment puts the first key in slot 1, the slot AdditionAt reports for it.
  keys_[static_cast<size_t>(++count_)] = key;
}

void ParcelKeyTable::Sort() {
  order_.Sort(keys_, count_, [this](const Key& key) { return LotNumberOf(key); });
}

int32_t ParcelKeyTable::Find(int32_t oazaCode, int32_t koazaCode, std::string_view lotNumber) const {
  return order_.Find(
      count_, oazaCode, koazaCode, lotNumber, [this](int32_t at) -> const Key& { return KeyAt(at); },
      [this](const Key& key) { return LotNumberOf(key); });
}

void ParcelKeyTable::Clear() {
  keys_.Release();
  order_.Release();
  lotNumbers_.Release();
  count_ = 0;
  capacity_ = 0;
}

}  // namespace velmaran::registry

#pragma once
// The keys of the parcel attribute file alone (大字コード, 小字コード, 地番),
// sorted and searched exactly as the parcel registry sorts and searches its
// records: for a reader that must join to the record the layers join to but
// keeps nothing else of it. A key takes 16 bytes and its lot number, where
// the registry's record takes 88.
#include <cstdint>
#include <string_view>

#include "registry/parcel_key_order.h"
#include "registry/step_buffer.h"
#include "registry/text_pool.h"

namespace velmaran::registry {

class ParcelKeyTable {
 public:
  static constexpr int32_t kGrowthStep = 10000;

  struct Key {
    int32_t oazaCode = 0;
    int32_t koazaCode = 0;
    int32_t lotNumberPos = 0;  // start and length in the lot number pool
    int16_t lotNumberLen = 0;
  };

  // Appends a key; the lot number is cut to 255 bytes, as the registry cuts it.
  void Add(int32_t oazaCode, int32_t koazaCode, std::string_view lotNumber);
  // Puts the keys in the registry's order.
  void Sort();
  // The position of the key (as ParcelRegistry::FindParcel finds it), 0 when none.
  int32_t Find(int32_t oazaCode, int32_t koazaCode, std::string_view lotNumber) const;
  // Empties the table and releases its memory.
  void Clear();

  int32_t Count() const { return count_; }
  // The key at a position from 1 to Count(), and which Add made it (1 for the first).
  const Key& KeyAt(int32_t position) const { return keys_[order_.Slot(position)]; }
  int32_t AdditionAt(int32_t position) const { return static_cast<int32_t>(order_.Slot(position)); }
  std::string_view LotNumberOf(const Key& key) const {
    return lotNumbers_.Text(key.lotNumberPos, key.lotNumberLen);
  }

 private:
  StepBuffer<Key> keys_;  // capacity + 1 of them; slot 0 unused
  ParcelKeyOrder order_;
  TextPool lotNumbers_;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

}  // namespace velmaran::registry

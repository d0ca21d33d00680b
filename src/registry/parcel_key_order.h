#pragma once
// The order the parcel registry sorts and searches its records by: 大字コード
// and 小字コード as signed integers, then 地番 as bytes. Kept apart from the
// registry so that a table holding the keys alone (the check's, read without
// a conversion) finds exactly the record the registry finds, of several
// records with one key the same one.
#include <compare>
#include <cstdint>
#include <string_view>

#include "registry/byte_text.h"
#include "registry/sorted_index.h"
#include "registry/sorted_table.h"
#include "registry/step_buffer.h"

namespace velmaran::registry {

class ParcelKeyOrder {
 public:
  // The slot of the record at a position from 1 to the table's count (SortedIndex::Slot).
  size_t Slot(int32_t position) const { return order_.Slot(position); }

  // Sorts records 1 to count of the table; a record has oazaCode and
  // koazaCode, lotOf(record) gives its lot number.
  template <typename T, typename LotOf>
  void Sort(StepBuffer<T>& table, int32_t count, LotOf lotOf) {
    order_.Sort(
        table, count,
        [&](const T& record) {
          return SortKey{CodesKey(record.oazaCode, record.koazaCode), BytePrefix(lotOf(record))};
        },
        [&](const T& a, const T& b) { return CompareBytes(lotOf(a), lotOf(b)) < 0; });
  }

  // The position of the record with the key (the one the bisection reaches
  // first), 0 when none; recordAt(position) gives the record there.
  template <typename RecordAt, typename LotOf>
  int32_t Find(int32_t count, int32_t oazaCode, int32_t koazaCode, std::string_view lotNumber,
               RecordAt recordAt, LotOf lotOf) const {
    const SortKey sought{CodesKey(oazaCode, koazaCode), BytePrefix(lotNumber)};
    const bool sorted = order_.Covers(count);
    return BisectFromOne(count, [&](int32_t mid) {
      if (sorted) {
        const SortKey& key = order_.KeyAt(mid);
        if (key.codes != sought.codes) return key.codes < sought.codes ? -1 : 1;
        if (key.lotPrefix != sought.lotPrefix) return key.lotPrefix < sought.lotPrefix ? -1 : 1;
      }
      const auto& candidate = recordAt(mid);
      if (candidate.oazaCode != oazaCode) return candidate.oazaCode < oazaCode ? -1 : 1;
      if (candidate.koazaCode != koazaCode) return candidate.koazaCode < koazaCode ? -1 : 1;
      return CompareBytes(lotOf(candidate), lotNumber);
    });
  }

  void Release() { order_.Release(); }

 private:
  // The codes and lot number prefix of a record, so that a lookup reads
  // records and pool only where those agree.
  struct SortKey {
    uint64_t codes;      // oazaCode and koazaCode, ordered as the pair of signed codes
    uint64_t lotPrefix;  // BytePrefix of the lot number
    auto operator<=>(const SortKey&) const = default;
  };

  // The two codes as one number in the same order: each signed code is moved
  // into the unsigned range, the first above the second.
  static uint64_t CodesKey(int32_t oazaCode, int32_t koazaCode) {
    const auto shift = [](int32_t code) {
      return static_cast<uint64_t>(static_cast<uint32_t>(code) ^ 0x80000000u);
    };
    return shift(oazaCode) << 32 | shift(koazaCode);
  }

  SortedIndex<SortKey> order_;
};

}  // namespace velmaran::registry

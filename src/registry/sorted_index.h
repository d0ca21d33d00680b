#pragma once
// The sorted order of a registry's table. The records stay where they were
// added (slots 1 to count); sorting orders a compact index of their keys
// instead, so that a large table is sorted without moving its records. A
// lookup compares keys in the index and reads a record only where the keys
// agree.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "registry/sorted_table.h"
#include "registry/step_buffer.h"

namespace velmaran::registry {

// SortKey: a small value ordered like the records it stands for, up to ties that
// only the records themselves decide (the first bytes of a name, say).
template <typename SortKey>
class SortedIndex {
 public:
  // The slot of the record at a position from 1 to the table's count, in the
  // current order: sorted order up to the count of the last sort, order of
  // addition after it.
  size_t Slot(int32_t position) const {
    const auto at = static_cast<size_t>(position);
    return position <= sortedCount_ ? items_[at].slot : at;
  }

  // True when the last sort covered all `count` records, so that KeyAt may be
  // used for lookups.
  bool Covers(int32_t count) const { return sortedCount_ == count; }
  const SortKey& KeyAt(int32_t position) const { return items_[static_cast<size_t>(position)].key; }

  // Sorts the records 1 to count of the table by keyOf(record), ties decided
  // by tieLess(recordA, recordB), in exactly the order the registry's heap
  // sort gives (which of several equal records a lookup finds depends on
  // it). A table sorted before is first laid out in its current order, which
  // is where the sort starts.
  template <typename T, typename KeyOf, typename TieLess>
  void Sort(StepBuffer<T>& table, int32_t count, KeyOf keyOf, TieLess tieLess) {
    const auto total = static_cast<size_t>(count);
    if (sortedCount_ > 0) {
      StepBuffer<T> current;
      current.Resize(table.Size());
      for (size_t i = 1; i <= total; ++i) current[i] = table[Slot(static_cast<int32_t>(i))];
      table = std::move(current);
      sortedCount_ = 0;
    }
    items_.Resize(total + 1);
    for (size_t i = 1; i <= total; ++i) items_[i] = {keyOf(table[i]), static_cast<uint32_t>(i)};
    SortAsHeapSortFromOne(
        items_.Data(), count, [](const Item& item) -> const Item& { return item; },
        [&](const Item& a, const Item& b) {
          if (a.key != b.key) return a.key < b.key;
          return tieLess(table[a.slot], table[b.slot]);
        },
        [](Item& item) -> uint32_t& { return item.slot; });
    sortedCount_ = count;
  }

  void Release() {
    items_.Release();
    sortedCount_ = 0;
  }

 private:
  struct Item {
    SortKey key;
    uint32_t slot;
  };

  StepBuffer<Item> items_;   // positions 1 to sortedCount_; position 0 unused
  int32_t sortedCount_ = 0;  // the count at the last sort
};

}  // namespace velmaran::registry

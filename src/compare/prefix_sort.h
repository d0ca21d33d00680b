#pragma once
// The long lists of a delivery sorted by key, its points by name and its
// groups by parcel key, in the order SortByKey gives: the first bytes of the
// keys compared as integers, and the keys themselves only where those agree.
// What is kept is the order of the records alone; their keys are read from
// them again wherever they are compared.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "compare/keyed_match.h"
#include "compare/record_fields.h"

namespace velmaran::compare {

// A key's first bytes as two integers in the key's order: keys whose integers
// differ are in the order of those.
struct KeyPrefix {
  uint64_t high = 0;
  uint64_t low = 0;
  auto operator<=>(const KeyPrefix&) const = default;
};
KeyPrefix PrefixOf(std::string_view name);
KeyPrefix PrefixOf(const ParcelKeyView& key);

using RecordPlaces = std::vector<uint32_t, SystemAllocator<uint32_t>>;

// The records 0 … count-1 (keyOf(i) gives record i's key) sorted by key and
// then by record.
template <typename Key, typename KeyOf>
RecordPlaces SortedRecords(uint32_t count, KeyOf keyOf) {
  struct Entry {
    KeyPrefix prefix;
    uint32_t index;
  };
  std::vector<Entry, SystemAllocator<Entry>> order;
  order.reserve(count);
  for (uint32_t i = 0; i < count; ++i) order.push_back({PrefixOf(keyOf(i)), i});
  std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const Key x = keyOf(a.index), y = keyOf(b.index);
    if (x < y) return true;
    if (y < x) return false;
    return a.index < b.index;
  });
  RecordPlaces places;
  places.reserve(count);
  for (const Entry& entry : order) places.push_back(entry.index);
  return places;
}

}  // namespace velmaran::compare

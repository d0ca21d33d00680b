#pragma once
// Pairing the records of two deliveries by a key: both lists sorted once and
// walked together, so the work grows with n log n whatever the data. Records
// with one key pair in the order of their lines; the rest of either side is
// left over.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "compare/system_memory.h"

namespace velmaran::compare {

template <typename Key>
struct Keyed {
  Key key;
  uint32_t index;  // the record's place in its list
};

template <typename Key>
using KeyedList = std::vector<Keyed<Key>, SystemAllocator<Keyed<Key>>>;

template <typename Key>
void SortByKey(KeyedList<Key>& list) {
  std::sort(list.begin(), list.end(), [](const Keyed<Key>& a, const Keyed<Key>& b) {
    if (a.key < b.key) return true;
    if (b.key < a.key) return false;
    return a.index < b.index;
  });
}

// A list's key and record at a place, for MatchSorted: a KeyedList's are
// its entries'; other sorted lists give theirs the same way.
template <typename Key>
const Key& KeyAt(const KeyedList<Key>& list, size_t at) {
  return list[at].key;
}
template <typename Key>
uint32_t IndexAt(const KeyedList<Key>& list, size_t at) {
  return list[at].index;
}

// Calls both(oldIndex, newIndex) for each pair, onlyOld(index) and onlyNew(index)
// for the rest. Both lists must be sorted by key, then record (SortByKey).
template <typename Olds, typename News, typename Both, typename OnlyOld, typename OnlyNew>
void MatchSorted(const Olds& olds, const News& news, Both&& both, OnlyOld&& onlyOld, OnlyNew&& onlyNew) {
  size_t i = 0, j = 0;
  while (i < olds.size() || j < news.size()) {
    if (j == news.size()) {
      onlyOld(IndexAt(olds, i++));
      continue;
    }
    if (i == olds.size()) {
      onlyNew(IndexAt(news, j++));
      continue;
    }
    const auto& oldKey = KeyAt(olds, i);
    const auto& newKey = KeyAt(news, j);
    if (oldKey < newKey) {
      onlyOld(IndexAt(olds, i++));
    } else if (newKey < oldKey) {
      onlyNew(IndexAt(news, j++));
    } else {
      both(IndexAt(olds, i++), IndexAt(news, j++));
    }
  }
}

}  // namespace velmaran::compare

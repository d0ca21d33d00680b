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

// Calls both(oldIndex, newIndex) for each pair, onlyOld(index) and onlyNew(index)
// for the rest. Both lists must be sorted with SortByKey.
template <typename Key, typename Both, typename OnlyOld, typename OnlyNew>
void MatchSorted(const KeyedList<Key>& olds, const KeyedList<Key>& news, Both&& both, OnlyOld&& onlyOld,
                 OnlyNew&& onlyNew) {
  size_t i = 0, j = 0;
  while (i < olds.size() || j < news.size()) {
    if (j == news.size() || (i < olds.size() && olds[i].key < news[j].key)) {
      onlyOld(olds[i++].index);
    } else if (i == olds.size() || news[j].key < olds[i].key) {
      onlyNew(news[j++].index);
    } else {
      both(olds[i++].index, news[j++].index);
    }
  }
}

}  // namespace velmaran::compare

#pragma once
// The sort and the search both registries use on their tables. Items sit at
// positions 1 to count (position 0 is unused). The sort is not stable, so
// which of several equal items a lookup finds depends on the exact steps of
// the heap sort and the bisection; changing either one changes which
// duplicate the converters get.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "registry/step_buffer.h"

namespace velmaran::registry {

// In-place heap sort of items[1..count] into ascending order of key(item),
// using less(keyA, keyB). Of two equal children the left one is taken.
template <typename T, typename KeyOf, typename Less>
void HeapSortFromOne(T* items, int32_t count, KeyOf key, Less less) {
  const auto siftDown = [&](size_t k, size_t n) {
    const T hold = items[k];
    const auto holdKey = key(hold);
    size_t j = 2 * k;
    while (j <= n) {
      if (j < n && less(key(items[j]), key(items[j + 1]))) ++j;
      if (!less(holdKey, key(items[j]))) break;
      items[k] = items[j];
      k = j;
      j = 2 * j;
    }
    items[k] = hold;
  };
  const size_t total = count > 0 ? static_cast<size_t>(count) : 0;
  for (size_t k = total / 2; k >= 1; --k) siftDown(k, total);
  for (size_t n = total; n > 1;) {
    std::swap(items[1], items[n]);
    --n;
    siftDown(1, n);
  }
}

// HeapSortFromOne over ranked positions (rank in the high 32 bits), moving
// them exactly as HeapSortFromOne would. Taking out the largest, the sift
// first walks the path of larger children to the bottom, moving each one up,
// and then climbs back to where the held item belongs: along that path the
// ranks never grow, so the place is the one the plain sift stops at, found
// with about half the comparisons (the held item came from the bottom and
// mostly goes back there).
inline void HeapSortRanksFromOne(uint64_t* items, size_t total) {
  const auto rank = [](uint64_t item) { return static_cast<uint32_t>(item >> 32); };
  const auto siftDown = [&](size_t k, size_t n) {
    const uint64_t hold = items[k];
    size_t j = 2 * k;
    while (j <= n) {
      if (j < n && rank(items[j]) < rank(items[j + 1])) ++j;
      if (!(rank(hold) < rank(items[j]))) break;
      items[k] = items[j];
      k = j;
      j = 2 * j;
    }
    items[k] = hold;
  };
  const auto siftDownFromTopToBottom = [&](size_t n) {
    const uint64_t hold = items[1];
    size_t k = 1;
    for (size_t j = 2; j <= n; j = 2 * j) {
      if (j < n && rank(items[j]) < rank(items[j + 1])) ++j;
      items[k] = items[j];
      k = j;
    }
    while (k > 1 && !(rank(hold) < rank(items[k / 2]))) {
      items[k] = items[k / 2];
      k /= 2;
    }
    items[k] = hold;
  };
  for (size_t k = total / 2; k >= 1; --k) siftDown(k, total);
  for (size_t n = total; n > 1;) {
    std::swap(items[1], items[n]);
    --n;
    siftDownFromTopToBottom(n);
  }
}

// Puts items[1..count] in exactly the order HeapSortFromOne gives. Every item
// carries its place in the input, 1 to count (position(item), writable), and
// items with equal keys differ in that place alone. A fast sort finds the
// ascending order; when no two keys are equal it is the only one. When some
// are, the heap sort runs on the ranks of the keys (equal keys share a rank)
// in input order: a rank compares to another as its key does, so the heap
// sort moves them as it would move the items, over small numbers. It leaves
// the ranks ascending like the sorted items, so only the places of equal
// items are taken from it.
template <typename T, typename KeyOf, typename Less, typename PositionOf>
void SortAsHeapSortFromOne(T* items, int32_t count, KeyOf key, Less less, PositionOf position) {
  if (count < 2) return;
  const auto total = static_cast<size_t>(count);
  const auto lessItem = [&](const T& a, const T& b) { return less(key(a), key(b)); };
  std::sort(items + 1, items + total + 1, lessItem);
  size_t i = 1;
  while (i < total && lessItem(items[i], items[i + 1])) ++i;
  if (i == total) return;

  // rankAt[place] = the rank of the item from that place (high 32 bits) and the place (low 32 bits).
  StepBuffer<uint64_t> rankAt;
  rankAt.Resize(total + 1);
  uint64_t rank = 0;
  for (i = 1; i <= total; ++i) {
    if (i > 1 && lessItem(items[i - 1], items[i])) ++rank;
    const uint32_t place = position(items[i]);
    rankAt[place] = rank << 32 | place;
  }
  HeapSortRanksFromOne(rankAt.Data(), total);
  for (i = 1; i <= total; ++i) position(items[i]) = static_cast<uint32_t>(rankAt[i]);
}

// Bisection over positions 1 to count of a table sorted ascending.
// compareAt(position) is negative when the item there comes before the sought
// key, zero when it matches and positive when it comes after. Returns the
// position of the match the bisection reaches first, or 0 on a miss.
template <typename CompareAt>
int32_t BisectFromOne(int32_t count, CompareAt compareAt) {
  int32_t lo = 1;
  int32_t hi = count;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int order = compareAt(mid);
    if (order == 0) return mid;
    if (lo == hi) return 0;
    if (order > 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return 0;
}

}  // namespace velmaran::registry

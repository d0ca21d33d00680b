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
#include <vector>

namespace velmaran {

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

// Puts items[1..count] in exactly the order HeapSortFromOne gives. When no two
// keys are equal there is only one ascending order, and a faster sort finds
// it; when some are, the heap sort runs on the original order and decides
// where the equal ones go.
template <typename T, typename KeyOf, typename Less>
void SortAsHeapSortFromOne(T* items, int32_t count, KeyOf key, Less less) {
  if (count < 2) return;
  const std::vector<T> original(items + 1, items + count + 1);
  const auto lessItem = [&](const T& a, const T& b) { return less(key(a), key(b)); };
  std::sort(items + 1, items + count + 1, lessItem);
  for (int32_t i = 1; i < count; ++i) {
    if (!lessItem(items[i], items[i + 1])) {
      std::copy(original.begin(), original.end(), items + 1);
      HeapSortFromOne(items, count, key, less);
      return;
    }
  }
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

}  // namespace velmaran

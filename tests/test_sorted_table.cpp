#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "registry/sorted_table.h"

namespace velmaran {
namespace {

using Item = std::pair<int, int>;  // key, tag telling equal keys apart

std::vector<Item> RandomItems(std::mt19937& random, int count, int keyRange) {
  std::vector<Item> items(static_cast<size_t>(count) + 1);  // slot 0 unused
  for (int i = 1; i <= count; ++i) items[static_cast<size_t>(i)] = {static_cast<int>(random() % keyRange), i};
  return items;
}

TEST(SortedTableTest, FastSortEndsInTheHeapSortOrderWithAndWithoutEqualKeys) {
  const auto key = [](const Item& item) { return item.first; };
  const auto less = [](int a, int b) { return a < b; };
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    // Now and then a table deep enough for long sifts.
    const int count = static_cast<int>(round % 20 == 0 ? 5000 + random() % 100 : random() % 300);
    // Few distinct keys in even rounds, almost surely distinct ones in odd rounds.
    const std::vector<Item> input = RandomItems(random, count, round % 2 == 0 ? 5 : 1 << 30);
    std::vector<Item> byHeap = input;
    std::vector<Item> byFast = input;
    registry::HeapSortFromOne(byHeap.data(), count, key, less);
    registry::SortAsHeapSortFromOne(byFast.data(), count, key, less,
                                    [](Item& item) -> int& { return item.second; });
    ASSERT_EQ(byFast, byHeap) << "round " << round;
  }
}

}  // namespace
}  // namespace velmaran

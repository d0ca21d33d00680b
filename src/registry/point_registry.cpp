#include "registry/point_registry.h"

#include <limits>
#include <new>
#include <utility>

#include "registry/byte_text.h"
#include "registry/sorted_table.h"

namespace velmaran {

bool PointRegistry::AddPoint(std::string_view name, int32_t mapX, int32_t mapY) {
  // Counts are 32-bit; a table that would outgrow them counts as exhausted memory.
  if (count_ >= std::numeric_limits<int32_t>::max() - kGrowthStep) throw std::bad_alloc();
  if (count_ + 1 > capacity_) {
    entries_.Resize(static_cast<size_t>(capacity_) + kGrowthStep + 1);
    capacity_ += kGrowthStep;
  }
  PointEntry entry;
  names_.Append(name, entry.NamePos, entry.NameLen);
  entry.MapX = mapX;
  entry.MapY = mapY;
  entries_[static_cast<size_t>(++count_)] = entry;
  sorted_ = false;
  return true;
}

bool PointRegistry::SortPoints() {
  // Sorts small items that carry the prefix of a name and the position of its
  // entry, then puts the entries in their order: the order is the heap sort's,
  // with less memory to walk.
  struct SortItem {
    uint64_t Prefix;
    uint32_t Position;
  };
  const auto total = static_cast<size_t>(count_);
  std::vector<SortItem> items(total + 1);
  for (size_t i = 1; i <= total; ++i) items[i] = {BytePrefix(NameOf(entries_[i])), static_cast<uint32_t>(i)};
  SortAsHeapSortFromOne(
      items.data(), count_, [](const SortItem& item) -> const SortItem& { return item; },
      [this](const SortItem& a, const SortItem& b) {
        if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
        return CompareBytes(NameOf(entries_[a.Position]), NameOf(entries_[b.Position])) < 0;
      });
  StepBuffer<PointEntry> sorted;
  sorted.Resize(entries_.Size());
  sortedPrefixes_.resize(total + 1);
  for (size_t i = 1; i <= total; ++i) {
    sorted[i] = entries_[items[i].Position];
    sortedPrefixes_[i] = items[i].Prefix;
  }
  entries_ = std::move(sorted);
  sorted_ = true;
  return true;
}

bool PointRegistry::FindPoint(std::string_view name, PointEntry& entry, int32_t& index) const {
  const uint64_t prefix = BytePrefix(name);
  const int32_t found = BisectFromOne(count_, [&](int32_t mid) {
    if (sorted_) {
      const uint64_t candidate = sortedPrefixes_[static_cast<size_t>(mid)];
      if (candidate != prefix) return candidate < prefix ? -1 : 1;
    }
    return CompareBytes(NameOf(EntryAt(mid)), name);
  });
  if (found == 0) return false;
  entry = EntryAt(found);
  index = found;
  return true;
}

void PointRegistry::ClearPoints() {
  entries_.Release();
  names_.Release();
  count_ = 0;
  capacity_ = 0;
  sortedPrefixes_ = {};
  sorted_ = false;
}

}  // namespace velmaran

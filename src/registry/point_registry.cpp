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
  return true;
}

bool PointRegistry::SortPoints() {
  const auto total = static_cast<size_t>(count_);
  // A table sorted before (a run whose point file was missing sorts it again)
  // is first laid out in its current order, which is where the sort starts.
  if (sortedCount_ > 0) {
    StepBuffer<PointEntry> current;
    current.Resize(entries_.Size());
    for (size_t i = 1; i <= total; ++i) current[i] = EntryAt(static_cast<int32_t>(i));
    entries_ = std::move(current);
    sortedCount_ = 0;
  }
  order_.Resize(total + 1);
  for (size_t i = 1; i <= total; ++i) order_[i] = {BytePrefix(NameOf(entries_[i])), static_cast<uint32_t>(i)};
  SortAsHeapSortFromOne(
      order_.Data(), count_, [](const SortedName& item) -> const SortedName& { return item; },
      [this](const SortedName& a, const SortedName& b) {
        if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
        return CompareBytes(NameOf(entries_[a.Slot]), NameOf(entries_[b.Slot])) < 0;
      },
      [](SortedName& item) -> uint32_t& { return item.Slot; });
  sortedCount_ = count_;
  return true;
}

bool PointRegistry::FindPoint(std::string_view name, PointEntry& entry, int32_t& index) const {
  const bool sorted = sortedCount_ == count_;
  const uint64_t prefix = BytePrefix(name);
  const int32_t found = BisectFromOne(count_, [&](int32_t mid) {
    if (sorted) {
      const uint64_t candidate = order_[static_cast<size_t>(mid)].Prefix;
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
  order_.Release();
  count_ = 0;
  capacity_ = 0;
  sortedCount_ = 0;
}

}  // namespace velmaran

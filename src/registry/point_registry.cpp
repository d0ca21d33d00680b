/*
 * Appends named points to a table and sorts them by name through a SortedIndex keyed on each
 * name's BytePrefix. It bisects that order to find a point by its whole name.
 */
#include "registry/point_registry.h"

#include <limits>
#include <new>

#include "registry/byte_text.h"
#include "registry/sorted_table.h"

namespace velmaran::registry {

void PointRegistry::AddPoint(std::string_view name, int32_t mapX, int32_t mapY) {
  // Counts are 32-bit; a table that would outgrow them counts as exhausted memory.
  if (count_ >= std::numeric_limits<int32_t>::max() - kGrowthStep) throw std::bad_alloc();
  // Grows only when the next point would pass the capacity, so slots 1 to capacity are all used:
  // the 10001st point resizes the table to 20001 slots.
  if (count_ + 1 > capacity_) {
    entries_.Resize(static_cast<size_t>(capacity_) + kGrowthStep + 1);
    capacity_ += kGrowthStep;
  }
  PointEntry entry;
  names_.Append(name, entry.namePos, entry.nameLen);
  entry.mapX = mapX;
  entry.mapY = mapY;
  entries_[static_cast<size_t>(++count_)] = entry;
}

void PointRegistry::SortPoints() {
  order_.Sort(
      entries_, count_, [this](const PointEntry& entry) { return BytePrefix(NameOf(entry)); },
      [this](const PointEntry& a, const PointEntry& b) { return CompareBytes(NameOf(a), NameOf(b)) < 0; });
}

bool PointRegistry::FindPoint(std::string_view name, PointEntry& entry, int32_t& index) const {
  // Prefix keys are used only while the last sort covers every point; otherwise each step compares
  // full names.
  const bool sorted = order_.Covers(count_);
  const uint64_t prefix = BytePrefix(name);
  const int32_t found = BisectFromOne(count_, [&](int32_t mid) {
    if (sorted) {
      const uint64_t candidate = order_.KeyAt(mid);
      // BytePrefix order agrees with byte order, so a differing prefix settles the step without
      // reading the pool.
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
}

}  // namespace velmaran::registry

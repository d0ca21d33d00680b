#pragma once
// The boundary points of a data set by name: filled while the boundary point
// file is converted, sorted once, then searched for every vertex of the parcel
// figures and provisional boundaries. Names are code page 932 bytes, compared
// as bytes; the table is grown in large steps and names are packed into one
// pool, so adding a point allocates nothing of its own.
#include <cstdint>
#include <string_view>

#include "registry/sorted_index.h"
#include "registry/step_buffer.h"
#include "registry/text_pool.h"

namespace velmaran::registry {

struct PointEntry {
  int32_t namePos = 0;  // 1-based start of the name in the name pool
  int16_t nameLen = 0;  // 0 to 255 bytes
  int32_t mapX = 0;     // easting (the MIF x) in thousandths of a metre
  int32_t mapY = 0;     // northing (the MIF y) in thousandths of a metre
};

class PointRegistry {
 public:
  static constexpr int32_t kGrowthStep = 10000;

  // Appends a point; the name is kept to its first 255 bytes. A name already
  // present is added again.
  void AddPoint(std::string_view name, int32_t mapX, int32_t mapY);

  // Sorts the points by name.
  void SortPoints();

  // Looks the whole name up in the sorted registry. On a hit copies the entry
  // and gives its position (1 to count) in sorted order; on a miss leaves both
  // untouched. Of several points with the name, gives the one the bisection
  // reaches first.
  bool FindPoint(std::string_view name, PointEntry& entry, int32_t& index) const;

  // Empties the registry and releases its memory.
  void ClearPoints();

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  int32_t PoolUsed() const { return names_.Used(); }
  int32_t PoolCapacity() const { return names_.Size(); }

  // The entry at a position from 1 to Count(), in current order: name order
  // up to the count of the last sort, order of addition after it.
  const PointEntry& EntryAt(int32_t index) const { return entries_[order_.Slot(index)]; }
  // Which AddPoint (1 to Count(), in order of addition) made the entry at a
  // position, of a table sorted at most once; a caller keeps its own data beside each point.
  int32_t AdditionAt(int32_t index) const { return static_cast<int32_t>(order_.Slot(index)); }
  std::string_view NameOf(const PointEntry& entry) const { return names_.Text(entry.namePos, entry.nameLen); }

 private:
  // The entries stay where they were added (capacity + 1 of them; slot 0
  // unused); the index orders them by the BytePrefix of their names, so that
  // a lookup reads the pool only where the first eight bytes agree.
  StepBuffer<PointEntry> entries_;
  TextPool names_;
  SortedIndex<uint64_t> order_;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

}  // namespace velmaran::registry

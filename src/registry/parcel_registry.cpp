/*
 * Stores parcel records in order of addition, with their texts in pools. It then sorts them by key
 * through ParcelKeyOrder and serves lookups and walks over map numbers. A record's map numbers
 * occupy one contiguous run of the shared list, beginning where its first one went. So they are
 * added right after that record and before any other record's.
 */
#include "registry/parcel_registry.h"

#include <cstring>
#include <limits>
#include <new>

#include "registry/byte_text.h"

namespace velmaran::registry {
namespace {

constexpr int32_t kMaxInt32 = std::numeric_limits<int32_t>::max();

}  // namespace

// Releases the index too, so every earlier position and cursor stops naming a record.
void ParcelRegistry::ClearParcels() {
  records_.Release();
  lotNumbers_.Release();
  ownerTexts_.Release();
  mapNumbers_.Release();
  count_ = 0;
  capacity_ = 0;
  mapNumberCount_ = 0;
  mapNumberCapacity_ = 0;
  order_.Release();
}

void ParcelRegistry::StoreOwnerText(std::string_view text, int32_t& pos, int16_t& len) {
  ownerTexts_.Append(text, pos, len);
}

int32_t ParcelRegistry::AddParcel(const ParcelRecord& record, std::string_view lotNumber) {
  // Counts are 32-bit; a table that would outgrow them counts as exhausted memory.
  if (count_ >= kMaxInt32 - kRecordGrowthStep) throw std::bad_alloc();
  // The table grows once the count reaches the capacity, so it always has a free slot.
  if (count_ + 1 >= capacity_) {
    records_.Resize(static_cast<size_t>(capacity_) + kRecordGrowthStep + 1);
    capacity_ += kRecordGrowthStep;
  }
  // Works on a copy: the caller's record is left as passed, and its lot number and map number
  // fields are replaced here, whatever they held.
  ParcelRecord stored = record;
  lotNumbers_.Append(lotNumber, stored.lotNumberPos, stored.lotNumberLen);
  stored.mapNumberStart = 0;
  stored.mapNumberCount = 0;
  records_[static_cast<size_t>(++count_)] = stored;
  return count_;
}

void ParcelRegistry::AddMapNumber(int32_t position, std::string_view mapNumber) {
  if (position < 1 || position > count_) return;
  ParcelRecord& record = records_[order_.Slot(position)];
  // A record already at 32767 map numbers takes no more, and nothing is appended to the list.
  if (record.mapNumberCount == std::numeric_limits<int16_t>::max()) return;
  if (mapNumberCount_ >= kMaxInt32 - kMapNumberGrowthStep) throw std::bad_alloc();
  if (mapNumberCount_ + 1 >= mapNumberCapacity_) {
    mapNumbers_.Resize(static_cast<size_t>(mapNumberCapacity_) + kMapNumberGrowthStep + 1);
    mapNumberCapacity_ += kMapNumberGrowthStep;
  }
  const std::string_view cut = CutBytes(mapNumber, kMaxMapNumberBytes);
  MapNumber& entry = mapNumbers_[static_cast<size_t>(++mapNumberCount_)];
  // The cut text is at most 19 bytes, so its length fits the byte field.
  entry.len = static_cast<uint8_t>(cut.size());
  if (!cut.empty()) std::memcpy(entry.bytes, cut.data(), cut.size());
  // Only the first map number sets the start; later ones raise the count alone, which relies on
  // them landing right after it in the list.
  if (record.mapNumberCount == 0) record.mapNumberStart = mapNumberCount_;
  ++record.mapNumberCount;
}

void ParcelRegistry::SortParcels() {
  order_.Sort(records_, count_, [this](const ParcelRecord& record) { return LotNumberOf(record); });
}

bool ParcelRegistry::FindParcel(int32_t oazaCode, int32_t koazaCode, std::string_view lotNumber,
                                int32_t& position, ParcelRecord& record) const {
  const int32_t found = order_.Find(
      count_, oazaCode, koazaCode, lotNumber,
      [this](int32_t at) -> const ParcelRecord& { return RecordAt(at); },
      [this](const ParcelRecord& candidate) { return LotNumberOf(candidate); });
  if (found == 0) return false;
  position = found;
  record = RecordAt(found);
  return true;
}

bool ParcelRegistry::FirstMapNumber(int32_t position, MapNumberCursor& cursor,
                                    std::string_view& mapNumber) const {
  // Resetting taken makes the walk begin again with the record's first map number.
  cursor.taken = 0;
  return NextMapNumber(position, cursor, mapNumber);
}

bool ParcelRegistry::NextMapNumber(int32_t position, MapNumberCursor& cursor,
                                   std::string_view& mapNumber) const {
  if (position < 1 || position > count_) return false;
  // Saturates: past the largest count every call reports false all the same.
  if (cursor.taken < kMaxInt32) ++cursor.taken;
  const ParcelRecord& record = RecordAt(position);
  if (record.mapNumberCount < cursor.taken) return false;
  // taken counts from 1: with start 5 and count 2, the calls give entries 5 and 6, and the third
  // call returns false at the check above.
  const MapNumber& entry = mapNumbers_[static_cast<size_t>(record.mapNumberStart + cursor.taken - 1)];
  mapNumber = std::string_view(entry.bytes, entry.len);
  return true;
}

}  // namespace velmaran::registry

#pragma once
// The parcels of the parcel attribute file, kept for the parcel polygon layer:
// each parcel's codes, owner texts and map numbers, found by the key
// (大字コード, 小字コード, 地番). Records have a fixed size and are copied by
// value; their texts live in byte pools and their map numbers in one list,
// all grown in large steps.
#include <cstdint>
#include <string_view>

#include "registry/parcel_key_order.h"
#include "registry/step_buffer.h"
#include "registry/text_pool.h"

namespace velmaran::registry {

struct ParcelRecord {
  int32_t oazaCode = 0;      // 大字コード, first key
  int32_t koazaCode = 0;     // 小字コード, second key
  int32_t lotNumberPos = 0;  // 地番, third key: start and length in the lot number pool
  int16_t lotNumberLen = 0;
  uint8_t precisionCode = 0;
  uint8_t mappingMethodCode = 0;
  uint8_t parcelStateCode = 0;
  int16_t surveyYearMonth = 0;
  int16_t mappingYearMonth = 0;
  uint8_t landCategoryCode = 0;
  int64_t areaMilli = 0;     // 地積 in thousandths of a square metre; 64-bit, real areas pass 2,147,483 m²
  int32_t ownerCodePos = 0;  // owner texts: start and length in the owner text pool
  int16_t ownerCodeLen = 0;
  int32_t ownerKanaPos = 0;
  int16_t ownerKanaLen = 0;
  int32_t ownerNamePos = 0;
  int16_t ownerNameLen = 0;
  int32_t postCodePos = 0;
  int16_t postCodeLen = 0;
  int32_t addressPos = 0;
  int16_t addressLen = 0;
  uint8_t coOwnerFlag = 0;
  uint8_t landUseCode = 0;
  uint8_t ownershipFormCode = 0;
  int32_t mapNumberStart = 0;  // 1-based index of the first map number in the map number list
  int16_t mapNumberCount = 0;
};

class ParcelRegistry {
 public:
  static constexpr int32_t kRecordGrowthStep = 10000;
  static constexpr int32_t kMapNumberGrowthStep = 1000;
  static constexpr size_t kMaxMapNumberBytes = 19;

  // Empties the registry and releases its storage.
  void ClearParcels();

  // Appends an owner text (cut to 255 bytes) and gives its start and length,
  // to be put into a record before AddParcel.
  void StoreOwnerText(std::string_view text, int32_t& pos, int16_t& len);

  // Stores a copy of the record with the lot number (cut to 255 bytes) and
  // without map numbers; returns its position, valid until SortParcels.
  int32_t AddParcel(const ParcelRecord& record, std::string_view lotNumber);

  // Appends a map number (cut to 19 bytes) to the record at the position,
  // which must be the record added last. A parcel keeps at most 32767 map
  // numbers: further ones are dropped and not stored. An unknown position
  // stores nothing.
  void AddMapNumber(int32_t position, std::string_view mapNumber);

  // Puts the records in key order.
  void SortParcels();

  // Looks the key up in the sorted registry, the lot number compared whole.
  // On a hit gives the record's position and a copy of it; on a miss leaves
  // both untouched. Of several records with the key, gives the one the
  // bisection reaches first.
  bool FindParcel(int32_t oazaCode, int32_t koazaCode, std::string_view lotNumber, int32_t& position,
                  ParcelRecord& record) const;

  // Where a walk over the map numbers of one record stands.
  struct MapNumberCursor {
    int32_t taken = 0;  // map numbers handed out so far
  };

  // The map numbers of the record at a position, one at a time: FirstMapNumber
  // starts the cursor over, NextMapNumber gives the next; false (mapNumber
  // untouched) for an unknown position and once they are used up. The text
  // stays valid until the next AddMapNumber or ClearParcels.
  bool FirstMapNumber(int32_t position, MapNumberCursor& cursor, std::string_view& mapNumber) const;
  bool NextMapNumber(int32_t position, MapNumberCursor& cursor, std::string_view& mapNumber) const;

  // An owner text by the start and length a record holds; the empty text for
  // length 0 (and for a place outside the pool).
  std::string_view FetchOwnerText(int32_t pos, int32_t len) const { return ownerTexts_.Text(pos, len); }

  std::string_view LotNumberOf(const ParcelRecord& record) const {
    return lotNumbers_.Text(record.lotNumberPos, record.lotNumberLen);
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  // The record at a position from 1 to Count(), in current order: key order
  // up to the count of the last sort, order of addition after it.
  const ParcelRecord& RecordAt(int32_t position) const { return records_[order_.Slot(position)]; }
  // Which AddParcel (1 to Count(), in order of addition) made the record at a
  // position, of a table sorted at most once; a caller keeps its own data beside each parcel.
  int32_t AdditionAt(int32_t position) const { return static_cast<int32_t>(order_.Slot(position)); }
  int32_t MapNumberTotal() const { return mapNumberCount_; }
  int32_t MapNumberCapacity() const { return mapNumberCapacity_; }
  int32_t LotPoolUsed() const { return lotNumbers_.Used(); }
  int32_t LotPoolSize() const { return lotNumbers_.Size(); }
  int32_t OwnerPoolUsed() const { return ownerTexts_.Used(); }
  int32_t OwnerPoolSize() const { return ownerTexts_.Size(); }

 private:
  struct MapNumber {
    uint8_t len;
    char bytes[kMaxMapNumberBytes];
  };

  // The records stay where they were added (capacity + 1 of them; slot 0
  // unused); the index orders them by key.
  StepBuffer<ParcelRecord> records_;
  ParcelKeyOrder order_;
  TextPool lotNumbers_;
  TextPool ownerTexts_;
  StepBuffer<MapNumber> mapNumbers_;  // capacity + 1 entries; slot 0 unused
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t mapNumberCount_ = 0;
  int32_t mapNumberCapacity_ = 0;
};

}  // namespace velmaran::registry

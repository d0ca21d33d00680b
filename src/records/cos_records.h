/*
 * Describes the co-owner file's two record kinds as field tables for Record. The group record
 * carries only a parcel's key and the owner count.
 */
#pragma once
// The co-owner file (.cos): groups of a parcel record and the owner records
// its 所有者レコード数 announces.
#include "records/record.h"

namespace velmaran::records {

struct CosParcel {
  enum Field : size_t { Oaza, Koaza, OazaName, KoazaName, Lot, Owners, kFieldCount };
  static constexpr LineForm kForm = LineForm::Fields;
  // Record uses the value of this field as the number of CosOwner records that follow.
  static constexpr Field kCountField = Owners;
  static constexpr FieldLayout kFields[] = {
      IntegerField("大字コード", "  大字コード Integer"),
      IntegerField("小字コード", "  小字コード Integer"),
      TextField("大字名称", "  大字名称 CHAR(60)"),
      TextField("小字名称", "  小字名称 CHAR(60)"),
      TextField("地番", "  地番  CHAR(60)"),
      IntegerField("所有者レコード数", "  所有者レコード数 SmallInt"),
  };
};
using CoOwnerGroupRecord = Record<CosParcel>;

// It has no count field, because no records follow an owner.
struct CosOwner {
  enum Field : size_t {
    OwnerCode,
    OwnerKana,
    OwnerName,
    PostCode,
    Address,
    // The share is held as two text fields of 8 bytes each, not as numbers.
    ShareNumerator,
    ShareDenominator,
    kFieldCount
  };
  static constexpr LineForm kForm = LineForm::Fields;
  static constexpr FieldLayout kFields[] = {
      TextField("所有者コード", "  所有者コード CHAR(60)"),
      TextField("所有者名カナ", "  所有者名カナ CHAR(60)"),
      TextField("所有者", "  所有者 CHAR(60)"),
      TextField("郵便番号", "  郵便番号 CHAR(18)"),
      TextField("所有者住所", "  所有者住所 Char(60)"),
      TextField("持分分子", "  持分分子 CHAR(8)"),
      TextField("持分分母", "  持分分母 CHAR(8)"),
  };
};
using OwnerRecord = Record<CosOwner>;

}  // namespace velmaran::records

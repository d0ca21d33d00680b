/*
 * Describes the two record kinds of the undetermined boundary file for GroupFile: UndParcel is the
 * head, and UndConstituent is each member read after it. UndParcel's kCountField points
 * AnnouncedMembers at Constituents. Both kinds split at commas. A Constituents text that is no
 * positive integer announces no members, so the next line is read as a head.
 */
#pragma once
// The file of parcels of undetermined boundary (.und): groups of an
// undetermined parcel's record and the records of the parcels it is made of,
// as many as its 筆界未定地番数 announces.
#include "codes/code_lists.h"
#include "records/record.h"

namespace velmaran {

struct UndParcel {
  enum Field : size_t { Oaza, Koaza, ProvisionalLot, Constituents, kFieldCount };
  static constexpr LineForm kForm = LineForm::Fields;
  // AnnouncedMembers reads this field with FieldToInt, 0 when it is no number;
  // GroupFile::NextMember stops after that many members or at the end of the input, whichever
  // comes first.
  static constexpr Field kCountField = Constituents;
  static constexpr FieldLayout kFields[] = {
      IntegerField("筆界未定地大字コード", "  筆界未定地大字コード Integer"),
      IntegerField("筆界未定地小字コード", "  筆界未定地小字コード Integer"),
      TextField("筆界未定地仮地番", "  筆界未定地仮地番 CHAR(60)"),
      IntegerField("筆界未定地番数", "  筆界未定地番数 CHAR(60)"),
  };
};
using UndeterminedRecord = Record<UndParcel>;

struct UndConstituent {
  enum Field : size_t {
    Oaza,
    Koaza,
    OazaName,
    KoazaName,
    Lot,
    State,
    Surveyed,
    LandCategory,
    Area,
    OwnerCode,
    OwnerKana,
    OwnerName,
    PostCode,
    Address,
    CoOwnerFlag,
    kFieldCount
  };
  static constexpr LineForm kForm = LineForm::Fields;
  // One FieldLayout per Field position, in enum order; SplitRecord checks only that the counts
  // agree.
  static constexpr FieldLayout kFields[] = {
      IntegerField("大字コード", "  大字コード Integer"),
      IntegerField("小字コード", "  小字コード Integer"),
      TextField("大字名称", "  大字名称 CHAR(60)"),
      TextField("小字名称", "  小字名称 CHAR(60)"),
      TextField("地番", "  地番 CHAR(60)"),
      CodeField("筆界未定構成筆状態", "  筆界未定構成筆状態C SmallInt", "  筆界未定構成筆状態 CHAR(20)",
                codes::ParcelState),
      YearMonthField("一筆地調査年月", "  一筆地調査年月 CHAR(12)"),
      CodeField("地目", "  地目C SmallInt", "  地目 CHAR(60)", codes::LandCategory),
      DecimalField("地積", "  地積 FLoat"),
      TextField("所有者コード", "  所有者コード CHAR(60)"),
      TextField("所有者名カナ", "  所有者名カナ CHAR(60)"),
      TextField("所有者", "  所有者 CHAR(60)"),
      TextField("郵便番号", "  郵便番号 CHAR(18)"),
      TextField("住所", "  住所 CHAR(60)"),
      CodeRangeField("共有者情報の有無", "  共有者情報の有無 SmallInt", 0, 1),
  };
};
using ConstituentRecord = Record<UndConstituent>;

}  // namespace velmaran

#pragma once
// One fault of a data set found by the integrity check: what it is (a stable
// code and a severity), where it comes from (input file and line), what it
// concerns (a parcel key and/or a point name) and, where it has one, a place
// on the map. Texts are code page 932, like the data they quote; the message
// is text meant for the user (toolkit/user_text.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/user_text.h"

namespace velmaran::check {

enum class Severity { Error, Warning, Info };  // エラー, 警告, 情報

// A place in map coordinates, thousandths of a metre: x the easting (Y座標),
// y the northing (X座標), as the registries keep them.
struct MapPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A parcel by the texts of its key as the input file gives them.
struct ParcelKey {
  std::string oaza;   // 大字コード
  std::string koaza;  // 小字コード
  std::string lot;    // 地番
};

// A measure a finding is about, exact: value × 10^-decimals ("312.00" is
// {31200, 2}), so that a report writes it as the check computed it.
struct Decimal {
  int64_t value = 0;
  int32_t decimals = 0;
};

// What a correction request states beyond the key and the point, where the
// finding has it. Most findings have none of it, so it is kept apart.
struct FindingDetails {
  std::string oazaName;                   // 大字名 of the parcel, code page 932
  std::string koazaName;                  // 小字名
  std::string mapSheet;                   // 地図番号
  std::optional<Decimal> registeredArea;  // 地積 (㎡)
  std::optional<Decimal> computedArea;    // 計算面積 (㎡)
  std::optional<Decimal> areaDifference;  // 差 (㎡): 地積 less the computed area as registration cuts it
  std::optional<Decimal> tolerance;       // 公差 (㎡ for areas, m for distances)
  std::optional<Decimal> distance;        // 距離 (m): of two points, of a point from where it belongs
  std::optional<ParcelKey> otherParcel;   // 相手の筆: the second parcel of an overlap, a gap, near points
};

struct Finding {
  std::string_view code;  // stable item code, e.g. "area-mismatch"
  Severity severity = Severity::Error;
  std::string file;  // the input file's name without its folder ("MIHON.pol"); empty when none
  int64_t line = 0;  // 1-based line of that file; 0 when none
  std::optional<ParcelKey> parcel;
  std::string pointName;  // 筆界点名称; empty when none
  std::optional<MapPoint> position;
  toolkit::UserText message;                      // the values involved
  std::shared_ptr<const FindingDetails> details;  // null when the finding has none
  // A finding about a whole parcel without a position of its own (a key given
  // twice, an unknown map sheet): a point inside the parcel's figure, where the
  // check's map layer shows it. The listed reports give coordinates only for
  // `position`, the place of the fault itself.
  std::optional<MapPoint> figurePlace;
};

}  // namespace velmaran::check

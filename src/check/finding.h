#pragma once
// One fault of a data set found by the integrity check: what it is (a stable
// code and a severity), where it comes from (input file and line), what it
// concerns (a parcel key and/or a point name) and, where it has one, a place
// on the map. Texts are code page 932, like the data they quote.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

struct Finding {
  std::string_view code;  // stable item code, e.g. "area-mismatch"
  Severity severity = Severity::Error;
  std::string file;  // the input file's name without its folder ("MIHON.pol"); empty when none
  int64_t line = 0;  // 1-based line of that file; 0 when none
  std::optional<ParcelKey> parcel;
  std::string pointName;  // 筆界点名称; empty when none
  std::optional<MapPoint> position;
  std::string message;  // the values involved, code page 932
};

}  // namespace velmaran::check

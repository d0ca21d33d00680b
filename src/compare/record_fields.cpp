#include "compare/record_fields.h"

#include <cmath>
#include <cstdio>

#include "toolkit/fields.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"
#include "toolkit/run_error.h"

namespace velmaran::compare {
namespace {

constexpr const char* kHeader[] = {"市区町村コード", "市区町村名", "座標系",   "変換情報",  "作成者",
                                   "作成年月",       "調査地区名", "作成面積", "測地成果C", "バージョン"};
constexpr const char* kControlPoint[] = {"図根点名称",   "X座標",    "Y座標",    "標高",     "図根点種別",
                                         "等級又は次数", "標識区分", "材質区分", "測量年月", "測定方式"};
constexpr const char* kPoint[] = {"筆界点名称", "X座標",        "Y座標",         "標高",
                                  "筆界点区分", "標識区分",     "材質区分",      "測量年月",
                                  "測定方式",   "数値取得方法", "図根点等の兼用"};
constexpr const char* kParcel[] = {
    "大字コード",         "小字コード",   "大字名称",       "小字名称",       "地番", "精度区分",
    "図解法・数値法区分", "筆状態",       "一筆地調査年月", "一筆地測図年月", "地目", "地積",
    "所有者コード",       "所有者名カナ", "所有者",         "郵便番号",       "住所", "共有者情報の有無",
    "土地利用種目",       "土地所有形態", "地図番号数"};
constexpr const char* kFigure[] = {"大字コード", "小字コード", "大字名称", "小字名称", "地番", "点数"};
constexpr const char* kOwner[] = {"所有者コード", "所有者名カナ", "所有者",  "郵便番号",
                                  "所有者住所",   "持分分子",     "持分分母"};
constexpr const char* kUndetermined[] = {"筆界未定地大字コード", "筆界未定地小字コード", "筆界未定地仮地番",
                                         "筆界未定地番数"};
constexpr const char* kConstituent[] = {
    "大字コード",         "小字コード",     "大字名称", "小字名称", "地番",
    "筆界未定構成筆状態", "一筆地調査年月", "地目",     "地積",     "所有者コード",
    "所有者名カナ",       "所有者",         "郵便番号", "住所",     "共有者情報の有無"};
constexpr const char* kSheet[] = {
    "地図番号",      "縮尺",          "図郭左下X座標",       "図郭左下Y座標", "図郭左上X座標",
    "図郭左上Y座標", "図郭右上X座標", "図郭右上Y座標",       "図郭右下X座標", "図郭右下Y座標",
    "実施機関名",    "実施区分C",     "地図番号の新旧区分C", "調査年月1",     "測図年月1",
    "調査年月2",     "測図年月2",     "調査年月3",           "測図年月3",     "調査年月4",
    "測図年月4",     "調査年月5",     "測図年月5",           "調査年月6",     "測図年月6",
    "調査年月7",     "測図年月7",     "調査年月8",           "測図年月8"};

}  // namespace

std::vector<std::string_view> SplitFields(std::string_view record, size_t count) {
  std::vector<std::string_view> fields;
  while (!record.empty()) fields.push_back(SplitField(record));
  if (fields.size() < count) fields.resize(count);
  return fields;
}

std::span<const char* const> HeaderFieldNames() { return kHeader; }
std::span<const char* const> ControlPointFieldNames() { return kControlPoint; }
std::span<const char* const> PointFieldNames() { return kPoint; }
std::span<const char* const> ParcelFieldNames() { return kParcel; }
std::span<const char* const> FigureFieldNames() { return kFigure; }
std::span<const char* const> OwnerFieldNames() { return kOwner; }
std::span<const char* const> UndeterminedFieldNames() { return kUndetermined; }
std::span<const char* const> ConstituentFieldNames() { return kConstituent; }
std::span<const char* const> SheetFieldNames() { return kSheet; }

ParcelKeyView KeyOfRecord(std::string_view record, int lotField) {
  ParcelKeyView key;
  key.oaza = FieldToInt(SplitField(record), 0);
  key.koaza = FieldToInt(SplitField(record), 0);
  for (int field = 3; field < lotField; ++field) SplitField(record);
  key.lot = SplitField(record);
  return key;
}

check::ParcelKey KeyTextsOfRecord(std::string_view record, int lotField) {
  check::ParcelKey key;
  key.oaza = SplitField(record);
  key.koaza = SplitField(record);
  for (int field = 3; field < lotField; ++field) SplitField(record);
  key.lot = SplitField(record);
  return key;
}

std::string_view FirstField(std::string_view record) { return SplitField(record); }

std::optional<check::MapPoint> PlaceOfRecord(std::string_view record, int xField) {
  for (int field = 1; field < xField; ++field) SplitField(record);
  const std::string_view x = SplitField(record);
  const std::string_view y = SplitField(record);
  try {
    // Map x is the easting (Y座標), map y the northing (X座標), as the registries keep them.
    return check::MapPoint{static_cast<int32_t>(ToMilli(FieldToCoordinate(y))),
                           static_cast<int32_t>(ToMilli(FieldToCoordinate(x)))};
  } catch (const NumberError&) {
    return std::nullopt;
  }
}

std::string MetresText(int64_t milli) {
  std::string text;
  AppendMilli(text, milli, 0);
  return text;
}

std::string SquareMetresText(double squareMetres) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", std::round(squareMetres * 100) / 100 + 0.0);
  return text;
}

}  // namespace velmaran::compare

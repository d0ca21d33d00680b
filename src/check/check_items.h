#pragma once
// The items the integrity check reports, in one table: each has a stable code
// (the 項目コード column of every report, never to be renamed) and a Japanese
// name (the 項目 column). A new item is one more row. Texts here are UTF-8;
// reports convert them.
#include <cstddef>
#include <span>
#include <string_view>

#include "check/finding.h"

namespace velmaran::check {

struct CheckItem {
  std::string_view code;
  std::string_view utf8Name;
};

// Every item, in the order the reports list them.
inline constexpr CheckItem kCheckItems[] = {
    {"area-mismatch", "地積と計算面積の不一致"},
    {"figure-without-attributes", "筆属性のない図形"},
    {"attributes-without-figure", "図形のない筆属性"},
    {"unknown-point", "存在しない筆界点"},
    {"duplicate-point", "筆界点名称の重複"},
    {"duplicate-parcel", "地番の重複"},
    {"self-intersection", "筆界の自己交差"},
    {"too-few-corners", "頂点の不足"},
    {"overlap", "筆の重なり"},
    {"unknown-parcel", "筆属性のない共有者・筆界未定構成筆"},
    {"unknown-map-sheet", "存在しない地図番号"},
    {"unused-point", "使われていない筆界点"},
    {"bad-value", "不正な値"},
    {"open-figure", "閉じていない図形"},
    {"count-mismatch", "件数と行の不一致"},
    {"duplicate-map-sheet", "地図番号の重複"},
    {"far-point", "離れた筆界点"},
    {"co-owner-flag", "共有者情報の有無と共有者の不一致"},
    {"co-owner-shares", "持分の合計の不一致"},
    {"empty-area", "地積の欠落"},
    {"parcel-state", "筆状態と図形の不一致"},
    {"area-pattern", "地積の不一致の傾向"},
    {"missing-file", "ファイルの欠落"},
    {"header-field", "地区ヘッダの不備"},
    {"encoding", "文字コードの誤り"},
    {"control-point-reference", "図根点等の兼用の誤り"},
    {"name-mismatch", "大字名・小字名の不一致"},
    {"date-order", "年月の前後の誤り"},
    {"undetermined-constituent", "図形のある筆界未定構成筆"},
    {"gap", "筆の間の隙間"},
    {"near-point", "近接する筆界点"},
    {"vertex-on-edge", "他筆の辺上の頂点"},
    {"short-edge", "短い辺"},
    {"outside-sheets", "図郭外の図形"},
    {"sheet-mismatch", "地図番号と図郭の不一致"},
};

// The item of a code; null for a code that is not one.
constexpr const CheckItem* FindCheckItem(std::string_view code) {
  for (const CheckItem& item : kCheckItems) {
    if (item.code == code) return &item;
  }
  return nullptr;
}

// An item as a check names it where it reports a finding: by its code, which
// is looked up while compiling, so that a code not in kCheckItems (a typo, an
// item not added to the table) does not compile. Holds the item's row.
class ItemCode {
 public:
  // Not explicit: a check writes the code itself, sink.Report(..., "overlap", ...).
  consteval ItemCode(const char* code) : index_(IndexOf(code)) {}  // NOLINT(google-explicit-constructor)

  size_t Index() const { return index_; }
  const CheckItem& Item() const { return kCheckItems[index_]; }
  std::string_view Code() const { return Item().code; }

 private:
  // By index, not by FindCheckItem's pointer: the undefined behaviour
  // sanitizer makes a comparison of pointers no constant expression.
  static consteval size_t IndexOf(std::string_view code) {
    for (size_t index = 0; index < std::size(kCheckItems); ++index) {
      if (kCheckItems[index].code == code) return index;
    }
    throw "not an item code of kCheckItems";  // stops the compilation
  }

  size_t index_;
};

// "エラー", "警告", "情報" (UTF-8).
inline std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error: return "エラー";
    case Severity::Warning: return "警告";
    case Severity::Info: return "情報";
  }
  return "";
}

}  // namespace velmaran::check

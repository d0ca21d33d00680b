#pragma once
// One difference between two deliveries, as the reports list it: what kind of
// change, what it concerns, the values before and after, its lines in both
// deliveries and a place on the map. Texts are code page 932, like the data
// they quote.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/finding.h"
#include "compare/delivery.h"

namespace velmaran::compare {

// What a change concerns (対象).
enum class Target : uint8_t {
  District,      // 地区: the header
  Parcel,        // 筆: its attributes, figure, map numbers and co-owners
  Point,         // 筆界点
  ControlPoint,  // 図根点
  Sheet,         // 図郭
  Boundary,      // 仮行政界線
  Undetermined,  // 筆界未定地
  Finding,       // 検査: a finding of the check
  Request,       // 補正指示: a finding the correction request named
};

// What happened (変更種別).
enum class ChangeKind : uint8_t {
  Added,             // 追加
  Removed,           // 削除
  Rekeyed,           // 地番等の変更: the same figure under another key
  FieldChanged,      // 属性の変更
  MapNumberAdded,    // 地図番号の追加
  MapNumberRemoved,  // 地図番号の削除
  CoOwnerAdded,      // 共有者の追加
  CoOwnerRemoved,    // 共有者の削除
  CoOwnerChanged,    // 共有者の変更
  FigureAdded,       // 図形の追加
  FigureRemoved,     // 図形の削除
  VertexAdded,       // 頂点の追加
  VertexRemoved,     // 頂点の削除
  VertexRenamed,     // 頂点名の変更
  AreaChanged,       // 面積の変更
  BoundaryMoved,     // 境界の変位
  Moved,             // 移動
  Renamed,           // 名称の変更
  MembersChanged,    // 構成の変更: the points of a boundary, the parcels of an undetermined group
  FindingFixed,      // 解消
  FindingNew,        // 新規
  FindingRemaining,  // 残存
  RequestDone,       // 済
  RequestNotDone,    // 未済
};
inline constexpr size_t kChangeKinds = 24;
inline constexpr size_t kTargets = 9;

// Japanese names (code page 932) and the keys scripts match on ("added").
std::string TargetName(Target target);
std::string_view TargetKey(Target target);
std::string ChangeKindName(ChangeKind kind);
std::string_view ChangeKindKey(ChangeKind kind);

struct Change {
  ChangeKind kind = ChangeKind::FieldChanged;
  Target target = Target::Parcel;
  check::ParcelKey key;  // 大字コード, 小字コード, 地番 as the file gives them; empty when none
  std::optional<check::ParcelKey> oldKey;  // of a re-keyed parcel: its key in the old delivery
  std::string pointName;                   // 筆界点名称 (or 図根点名称, 地図番号)
  std::string field;                       // 項目: the field that changed
  std::string oldValue;                    // 旧
  std::string newValue;                    // 新
  FileKind file = FileKind::Hed;
  bool hasFile = false;
  uint32_t oldLine = 0;  // 0 when the old delivery has no such record
  uint32_t newLine = 0;
  std::optional<check::MapPoint> place;
  std::string content;           // 内容: what the change means
  bool beyondTolerance = false;  // a move beyond the 公差 of its 精度区分
  // Set when the comparison had a correction request: no request asked for this change.
  bool unrequested = false;
};

// The start of a row about a record that both deliveries have: what it is
// about, its file and its line in each.
Change ChangeOfRecord(Target target, FileKind file, uint32_t oldLine, uint32_t newLine);

// Whether a row tells of a change of the data: the rows of findings that
// remain and of the request's findings do not.
bool IsDataChange(const Change& change);

}  // namespace velmaran::compare

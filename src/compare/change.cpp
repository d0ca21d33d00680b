/*
 * Maps each Target and ChangeKind to its UTF-8 Japanese name and its script key through tables
 * indexed by the enum's value, turning the name into code page 932 on every call. It also gives
 * ChangeOfRecord, the start of a record's row, and IsDataChange, the filter the comparison's
 * counts use.
 */
#include "compare/change.h"

#include "toolkit/cp932.h"

namespace velmaran::compare {
namespace {

struct Names {
  std::string_view key;
  const char* japanese;  // UTF-8
};

// Indexed by the Target's value, so the entries must follow the enum's order; an entry out of
// place gives another target's name and key.
constexpr Names kTargetNames[kTargets] = {
    {"district", "地区"},           {"parcel", "筆"},    {"point", "筆界点"},
    {"control-point", "図根点"},    {"sheet", "図郭"},   {"boundary", "仮行政界線"},
    {"undetermined", "筆界未定地"}, {"finding", "検査"}, {"request", "補正指示"},
};

// In ChangeKind's declaration order, for the same reason.
constexpr Names kKindNames[kChangeKinds] = {
    {"added", "追加"},
    {"removed", "削除"},
    {"rekeyed", "地番等の変更"},
    {"field", "属性の変更"},
    {"map-number-added", "地図番号の追加"},
    {"map-number-removed", "地図番号の削除"},
    {"co-owner-added", "共有者の追加"},
    {"co-owner-removed", "共有者の削除"},
    {"co-owner-changed", "共有者の変更"},
    {"figure-added", "図形の追加"},
    {"figure-removed", "図形の削除"},
    {"vertex-added", "頂点の追加"},
    {"vertex-removed", "頂点の削除"},
    {"vertex-renamed", "頂点名の変更"},
    {"area", "面積の変更"},
    {"boundary-moved", "境界の変位"},
    {"moved", "移動"},
    {"renamed", "名称の変更"},
    {"members", "構成の変更"},
    {"finding-fixed", "解消"},
    {"finding-new", "新規"},
    {"finding-remaining", "残存"},
    {"request-done", "済"},
    {"request-not-done", "未済"},
};

}  // namespace

std::string TargetName(Target target) {
  return toolkit::Sjis(kTargetNames[static_cast<size_t>(target)].japanese);
}
std::string_view TargetKey(Target target) { return kTargetNames[static_cast<size_t>(target)].key; }
std::string ChangeKindName(ChangeKind kind) {
  return toolkit::Sjis(kKindNames[static_cast<size_t>(kind)].japanese);
}
std::string_view ChangeKindKey(ChangeKind kind) { return kKindNames[static_cast<size_t>(kind)].key; }

// A Request row never counts, whatever its kind. Of the finding rows only FindingRemaining is left
// out, so FindingFixed and FindingNew count as data changes.
bool IsDataChange(const Change& change) {
  return change.target != Target::Request && change.kind != ChangeKind::FindingRemaining;
}

// hasFile is set, and kind stays FieldChanged until the caller sets it.
Change ChangeOfRecord(Target target, FileKind file, uint32_t oldLine, uint32_t newLine) {
  Change change;
  change.target = target;
  change.file = file;
  change.hasFile = true;
  change.oldLine = oldLine;
  change.newLine = newLine;
  return change;
}

}  // namespace velmaran::compare

/*
 * Appends rows to the list in three ways: a bare row of a kind and target, a row started from a
 * record's lines, and one FieldChanged row per differing field of two record lines, each a copy of
 * a given base row.
 */
#include "compare/change_list.h"

#include <algorithm>

#include "toolkit/cp932.h"

namespace velmaran::compare {

// The returned reference holds only until the next row is added, because emplace_back may move the
// vector's elements.
Change& ChangeList::Add(ChangeKind kind, Target target, FileKind file, uint32_t oldLine, uint32_t newLine) {
  Change& change = rows.emplace_back(ChangeOfRecord(target, file, oldLine, newLine));
  change.kind = kind;
  return change;
}

Change& ChangeList::Add(ChangeKind kind, Target target) {
  Change& change = rows.emplace_back();
  change.kind = kind;
  change.target = target;
  return change;
}

void ChangeList::AddFieldChanges(const Change& base, std::span<const std::string_view> olds,
                                 std::span<const std::string_view> news, std::string_view oldRest,
                                 std::string_view newRest, std::span<const records::FieldLayout> fields,
                                 std::initializer_list<size_t> skip) {
  // olds and news must hold at least fields.size() texts. For example, with skip {0} and fields 0
  // and 3 differing, only field 3 gets a row.
  for (size_t i = 0; i < fields.size(); ++i) {
    if (olds[i] == news[i] || std::find(skip.begin(), skip.end(), i) != skip.end()) continue;
    Change& change = rows.emplace_back(base);
    change.kind = ChangeKind::FieldChanged;
    change.field = toolkit::Sjis(fields[i].name);
    change.oldValue = olds[i];
    change.newValue = news[i];
  }
  if (oldRest != newRest) {
    Change& change = rows.emplace_back(base);
    change.kind = ChangeKind::FieldChanged;
    change.field = toolkit::Sjis("（余分な項目）");
    change.oldValue = oldRest;
    change.newValue = newRest;
  }
}

}  // namespace velmaran::compare

#include "compare/change_list.h"

#include <algorithm>

#include "compare/record_fields.h"
#include "toolkit/cp932.h"

namespace velmaran::compare {

Change& ChangeList::Add(ChangeKind kind, Target target, FileKind file, uint32_t oldLine, uint32_t newLine) {
  Change& change = Add(kind, target);
  change.file = file;
  change.hasFile = true;
  change.oldLine = oldLine;
  change.newLine = newLine;
  return change;
}

Change& ChangeList::Add(ChangeKind kind, Target target) {
  Change& change = rows.emplace_back();
  change.kind = kind;
  change.target = target;
  return change;
}

void ChangeList::AddFieldChanges(const Change& base, std::string_view oldRecord, std::string_view newRecord,
                                 std::span<const FieldLayout> fields, std::initializer_list<size_t> skip) {
  if (oldRecord == newRecord) return;
  const std::vector<std::string_view> olds = SplitFields(oldRecord, fields.size());
  const std::vector<std::string_view> news = SplitFields(newRecord, fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    if (olds[i] == news[i] || std::find(skip.begin(), skip.end(), i + 1) != skip.end()) continue;
    Change& change = rows.emplace_back(base);
    change.kind = ChangeKind::FieldChanged;
    change.field = Sjis(fields[i].name);
    change.oldValue = olds[i];
    change.newValue = news[i];
  }
  // Fields the format does not have: compared as one text.
  auto rest = [&](const std::vector<std::string_view>& fields) {
    std::string text;
    for (size_t i = fields.size(); i < fields.size(); ++i) {
      if (i > fields.size()) text.push_back(',');
      text.append(fields[i]);
    }
    return text;
  };
  std::string oldRest = rest(olds), newRest = rest(news);
  if (oldRest != newRest) {
    Change& change = rows.emplace_back(base);
    change.kind = ChangeKind::FieldChanged;
    change.field = Sjis("（余分な項目）");
    change.oldValue = std::move(oldRest);
    change.newValue = std::move(newRest);
  }
}

}  // namespace velmaran::compare

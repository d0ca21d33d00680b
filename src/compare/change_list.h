#pragma once
// Where the parts of the comparison put the changes they find.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "compare/change.h"
#include "records/field_layout.h"

namespace velmaran::compare {

class ChangeList {
 public:
  // A new row of the file's records at these lines (0: the delivery has none).
  Change& Add(ChangeKind kind, Target target, FileKind file, uint32_t oldLine, uint32_t newLine);
  // A row of no file (findings, requests).
  Change& Add(ChangeKind kind, Target target);

  // One FieldChanged row, like `base`, for each field whose text differs
  // between the two records, but those numbered in `skip` (from 1). Text
  // beyond the named fields, which nothing reads, is compared whole.
  void AddFieldChanges(const Change& base, std::string_view oldRecord, std::string_view newRecord,
                       std::span<const FieldLayout> fields, std::initializer_list<size_t> skip = {});

  std::vector<Change> rows;
};

}  // namespace velmaran::compare

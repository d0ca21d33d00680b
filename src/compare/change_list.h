#pragma once
// Where the parts of the comparison put the changes they find.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "compare/change.h"
#include "records/field_layout.h"
#include "records/record.h"

namespace velmaran::compare {

class ChangeList {
 public:
  // A new row of the file's records at these lines (0: the delivery has none).
  Change& Add(ChangeKind kind, Target target, FileKind file, uint32_t oldLine, uint32_t newLine);
  // A row of no file (findings, requests).
  Change& Add(ChangeKind kind, Target target);

  // One FieldChanged row, like `base`, for each field whose text differs
  // between two lines of the kind, but the fields in `skip`. Text beyond the
  // kind's fields, which nothing reads, is compared whole.
  template <typename Kind>
  void AddFieldChanges(const Change& base, std::string_view oldLine, std::string_view newLine,
                       std::initializer_list<size_t> skip = {}) {
    if (oldLine == newLine) return;
    const records::Record<Kind> olds = records::RecordOf<Kind>(oldLine),
                                news = records::RecordOf<Kind>(newLine);
    AddFieldChanges(base, olds.fields, news.fields, olds.rest, news.rest, Kind::kFields, skip);
  }

  std::vector<Change> rows;

 private:
  void AddFieldChanges(const Change& base, std::span<const std::string_view> olds,
                       std::span<const std::string_view> news, std::string_view oldRest,
                       std::string_view newRest, std::span<const records::FieldLayout> fields,
                       std::initializer_list<size_t> skip);
};

}  // namespace velmaran::compare

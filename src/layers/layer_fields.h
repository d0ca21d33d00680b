#pragma once
// Small steps the converters share when they turn fields into columns.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/record.h"
#include "run/run_state.h"
#include "toolkit/cp932.h"
#include "toolkit/mid_row.h"
#include "toolkit/numbers.h"

namespace velmaran::layers {

// Opens the converter's input file (a RecordFile or GroupFile): false when it
// does not exist (the converter then writes nothing). A file that begins with
// a UTF-8 byte-order mark gets a progress line that says the mark was skipped.
// The file's lines come from the run's reading ahead when it read the file
// already, and go to the run's other readers as the file is read.
template <typename InputFile>
bool OpenInput(InputFile& file, run::Run& run, const std::string& path) {
  toolkit::LineFeed* readAhead = run.feeds != nullptr ? run.feeds->ReadAhead(path) : nullptr;
  if (!file.Open(path, readAhead)) return false;
  run.bytesOfFile.emplace_back(path, file.SizeAtOpen());
  if (readAhead == nullptr && run.feeds != nullptr)
    file.Watch(run.feeds->ReadingFor(path, file.SizeAtOpen()));
  if (file.SkippedByteOrderMark()) {
    run.log.AddLine(
        toolkit::UserText::FromName(path) +
        toolkit::UserText::FromUtf8(": 先頭の UTF-8 の BOM (EF BB BF) を読み飛ばしました。"
                                    "このファイルは Shift-JIS でなく UTF-8 で保存されているかもしれません"));
  }
  return true;
}

// A code column as read, then the label of its value (the default code when
// the field is no integer) between double quotes. Gives the code.
inline int32_t CodeWithLabel(toolkit::MidRow& row, std::string_view field, int32_t defaultCode,
                             records::CodeList label) {
  const int32_t code = toolkit::FieldToInt(field, defaultCode);
  row.Bare(field).Text(label(code));
  return code;
}

// The two columns of a code field of a record, by its kind's table.
template <typename Kind>
int32_t CodeColumns(toolkit::MidRow& row, const records::Record<Kind>& record, typename Kind::Field field) {
  const records::FieldLayout& layout = Kind::kFields[field];
  return CodeWithLabel(row, record[field], layout.defaultCode, layout.codes);
}

// A coordinate column as read; its value for the geometry (stops the run when
// it is no usable number).
inline double CoordinateColumn(toolkit::MidRow& row, std::string_view field) {
  row.Bare(field);
  return toolkit::FieldToCoordinate(field);
}

// Says that a group's file ended before the group's last member (the group
// ends there).
template <typename Groups>
void NoteIfEndedInside(const Groups& file, run::Run& run) {
  if (file.EndedInside()) run.NoteEndInsideGroup(file.Path());
}

}  // namespace velmaran::layers

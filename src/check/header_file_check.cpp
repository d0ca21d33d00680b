#include "check/field_rules.h"
#include "check/group_files.h"
#include "records/hed_records.h"
#include "records/record_file.h"
#include "records/tcp_records.h"

namespace velmaran::check {
namespace {

// Every record of a file of one kind judged by its table, field by field.
template <typename Kind>
bool CheckEveryField(const std::string& cp932Path, const SourceFile& file, FindingSink& sink) {
  RecordFile<Kind> records;
  if (!records.Open(cp932Path)) return false;
  FieldRules rules(sink, file);
  Record<Kind> record;
  while (records.Next(record)) {
    rules.Record(static_cast<int64_t>(record.line));
    rules.Fields(record);
  }
  return true;
}

}  // namespace

// The conversion trims header records and skips those left empty; so does their reader.
bool CheckDistrictHeader(const std::string& cp932Path, const SourceFile& file, FindingSink& sink) {
  return CheckEveryField<HedDistrict>(cp932Path, file, sink);
}

bool CheckControlPoints(const std::string& cp932Path, const SourceFile& file, FindingSink& sink) {
  return CheckEveryField<TcpPoint>(cp932Path, file, sink);
}

}  // namespace velmaran::check

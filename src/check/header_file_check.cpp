#include "check/field_rules.h"
#include "check/group_files.h"
#include "check/header_record.h"
#include "records/hed_records.h"
#include "records/record_file.h"
#include "records/tcp_records.h"

namespace velmaran::check {
namespace {

// The header's key fields, judged apart from the others in the district's record.
bool IsKeyField(size_t field) {
  return field == records::HedDistrict::Municipality || field == records::HedDistrict::Zone ||
         field == records::HedDistrict::Created || field == records::HedDistrict::Datum;
}

void ReportHeaderFaults(const records::DistrictRecord& record, const SourceFile& file, FindingSink& sink) {
  HeaderFields judged;
  judged.municipality = record[records::HedDistrict::Municipality];
  judged.zone = record[records::HedDistrict::Zone];
  judged.created = record[records::HedDistrict::Created];
  judged.datum = record[records::HedDistrict::Datum];
  for (const HeaderFault& fault : JudgeHeaderFields(judged)) {
    sink.Report(
        file, static_cast<int64_t>(record.line), "header-field", fault.severity, [&](Finding& finding) {
          finding.message =
              fault.field.empty()
                  ? sink.Format(fault.utf8Template, {sink.Text(fault.utf8Column)})
                  : sink.Format(fault.utf8Template, {sink.Text(fault.utf8Column), Excerpt(fault.field)});
        });
  }
}

}  // namespace

// The conversion trims header records and skips those left empty; so does their reader.
bool CheckDistrictHeader(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                         HeaderFacts& facts) {
  records::RecordFile<records::HedDistrict> records;
  if (!records.Open(cp932Path, file.feed)) return false;
  records.Watch(file.watch);  // the judge of the file's text reads along
  FieldRules rules(sink, file);
  records::DistrictRecord record;
  while (records.Next(record)) {
    rules.Record(static_cast<int64_t>(record.line));
    // The first record is the district's; a further one is converted but judged by its fields alone.
    if (facts.line != 0) {
      rules.Fields(record);
      continue;
    }
    for (size_t field = 0; field < records::HedDistrict::kFieldCount; ++field) {
      if (!IsKeyField(field)) rules.Field(records::HedDistrict::kFields[field], record.fields[field]);
    }
    facts.line = static_cast<int64_t>(record.line);
    facts.createdMonth = ReadYearMonth(record[records::HedDistrict::Created]).value_or(0);
    ReportHeaderFaults(record, file, sink);
  }
  if (facts.line == 0) {
    sink.Report(file, 0, "header-field", Severity::Error, [&](Finding& finding) {
      finding.message = sink.Format("地区ヘッダファイルにレコードがありません", {});
    });
  }
  records.SkipRest();  // for the watch
  return true;
}

bool CheckControlPoints(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                        std::vector<ControlPoint>& controls) {
  records::RecordFile<records::TcpPoint> records;
  if (!records.Open(cp932Path, file.feed)) return false;
  records.Watch(file.watch);  // the judge of the file's text reads along
  FieldRules rules(sink, file);
  records::ControlPointRecord record;
  while (records.Next(record)) {
    rules.Record(static_cast<int64_t>(record.line));
    rules.Fields(record, records::TcpPoint::Name, records::TcpPoint::X);
    const std::optional<int32_t> x =
        rules.Coordinate(record[records::TcpPoint::X], records::TcpPoint::kFields[records::TcpPoint::X].name);
    const std::optional<int32_t> y =
        rules.Coordinate(record[records::TcpPoint::Y], records::TcpPoint::kFields[records::TcpPoint::Y].name);
    rules.Fields(record, records::TcpPoint::Elevation, records::TcpPoint::kFieldCount);
    ControlPoint& control = controls.emplace_back();
    control.name = toolkit::TrimControls(record[records::TcpPoint::Name]);
    if (x && y) control.place = MapPoint{*y, *x};  // the map x is the easting (Y座標)
  }
  records.SkipRest();  // for the watch
  return true;
}

}  // namespace velmaran::check

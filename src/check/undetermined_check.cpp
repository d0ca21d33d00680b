/*
 * Reads a file of group lines, each naming a parcel and a count, with each group followed by that
 * many constituent lines. It runs the field rules on every line and warns when a group's parcel is
 * missing from the parcel table. Each constituent is appended to found with its line, its numeric
 * oaza and koaza, and its key. It reports an error when the file ends before a group's count is
 * met, and returns false, adding nothing, when the file does not open.
 */
#include "check/field_rules.h"
#include "check/group_files.h"
#include "records/und_records.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran::check {

bool CheckUndetermined(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                       const ParcelTable& parcels, std::vector<Constituent>& found) {
  toolkit::RecordReader reader;
  if (!reader.Open(cp932Path, file.feed)) return false;
  reader.Watch(file.watch);  // the judge of the file's text reads along
  FieldRules rules(sink, file);
  // The group line is copied because reading a constituent reuses the buffer.
  std::string groupLine;
  std::string_view line;
  int64_t lineNumber = 0;
  while (reader.ReadLine(line)) {
    groupLine.assign(line);
    const int64_t groupLineNumber = ++lineNumber;
    rules.Record(groupLineNumber);
    const records::UndeterminedRecord group = records::RecordOf<records::UndParcel>(groupLine);
    const std::string_view oaza = group[records::UndParcel::Oaza];
    const std::string_view koaza = group[records::UndParcel::Koaza];
    const std::string_view provisionalLot = group[records::UndParcel::ProvisionalLot];
    const std::string_view countField = group[records::UndParcel::Constituents];
    rules.AboutParcel(oaza, koaza, provisionalLot);
    rules.Fields(group);
    // A result of 0 from Find is taken to mean that no parcel matches.
    if (parcels.Find(oaza, koaza, provisionalLot) == 0) {
      sink.Report(file, groupLineNumber, "unknown-parcel", Severity::Warning, [&](Finding& finding) {
        finding.parcel = ParcelKey{std::string(oaza), std::string(koaza), std::string(provisionalLot)};
        finding.message = sink.Format("筆界未定地 {} の筆属性が筆属性ファイルにありません",
                                      {KeyText(oaza, koaza, provisionalLot)});
      });
    }

    // A count of zero or less reads no constituent lines, so the next line is read as a group.
    const int32_t constituents = toolkit::FieldToInt(countField, 0);
    for (int32_t constituent = 0; constituent < constituents; ++constituent) {
      // Reported at the group's line with the number of constituents read. A count of 3 with one
      // line left gives 3 and 1. The outer loop then finds the file at its end too.
      if (!reader.ReadLine(line)) {
        sink.Report(file, groupLineNumber, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.parcel = ParcelKey{std::string(oaza), std::string(koaza), std::string(provisionalLot)};
          finding.message = sink.Format("筆界未定地番数 {} に対し、ファイルは {} 行で終わっています",
                                        {IntText(constituents), IntText(constituent)});
        });
        break;
      }
      rules.Record(++lineNumber);
      const records::ConstituentRecord record = records::RecordOf<records::UndConstituent>(line);
      const std::string_view ownOaza = record[records::UndConstituent::Oaza];
      const std::string_view ownKoaza = record[records::UndConstituent::Koaza];
      const std::string_view lot = record[records::UndConstituent::Lot];
      rules.AboutParcel(ownOaza, ownKoaza, lot);
      rules.Fields(record);
      // Entries are appended, so anything the caller already put in found is kept.
      Constituent& each = found.emplace_back();
      each.line = lineNumber;
      each.oaza = toolkit::FieldToInt(ownOaza, 0);
      each.koaza = toolkit::FieldToInt(ownKoaza, 0);
      each.lot = lot;
      each.key = ParcelKey{std::string(ownOaza), std::string(ownKoaza), std::string(lot)};
    }
  }
  reader.SkipRest();  // for the watch
  return true;
}

}  // namespace velmaran::check

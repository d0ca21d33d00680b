#include "check/field_rules.h"
#include "check/group_files.h"
#include "codes/code_lists.h"
#include "toolkit/fields.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran::check {

bool CheckUndetermined(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                       const ParcelTable& parcels, std::vector<Constituent>& found) {
  RecordReader reader;
  if (!reader.Open(cp932Path)) return false;
  FieldRules rules(sink, file);
  // The group line is copied because reading a constituent reuses the buffer.
  std::string groupLine;
  std::string_view line;
  int64_t lineNumber = 0;
  while (reader.ReadLine(line)) {
    groupLine.assign(line);
    const int64_t groupLineNumber = ++lineNumber;
    rules.Record(groupLineNumber);
    std::string_view rest = groupLine;
    const std::string_view oaza = SplitField(rest);
    const std::string_view koaza = SplitField(rest);
    const std::string_view provisionalLot = SplitField(rest);
    const std::string_view countField = SplitField(rest);
    rules.AboutParcel(oaza, koaza, provisionalLot);
    rules.Integer(oaza, "筆界未定地大字コード");
    rules.Integer(koaza, "筆界未定地小字コード");
    rules.Text(provisionalLot, 60, "筆界未定地仮地番");
    rules.Integer(countField, "筆界未定地番数");
    if (parcels.Find(oaza, koaza, provisionalLot) == 0) {
      sink.Report(file, groupLineNumber, "unknown-parcel", Severity::Warning, [&](Finding& finding) {
        finding.parcel = ParcelKey{std::string(oaza), std::string(koaza), std::string(provisionalLot)};
        finding.message = sink.Format("筆界未定地 {} の筆属性が筆属性ファイルにありません",
                                      {KeyText(oaza, koaza, provisionalLot)});
      });
    }

    const int32_t constituents = FieldToInt(countField, 0);
    for (int32_t constituent = 0; constituent < constituents; ++constituent) {
      if (!reader.ReadLine(line)) {
        sink.Report(file, groupLineNumber, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.parcel = ParcelKey{std::string(oaza), std::string(koaza), std::string(provisionalLot)};
          finding.message = sink.Format("筆界未定地番数 {} に対し、ファイルは {} 行で終わっています",
                                        {IntText(constituents), IntText(constituent)});
        });
        break;
      }
      rules.Record(++lineNumber);
      const std::string_view ownOaza = SplitField(line);
      const std::string_view ownKoaza = SplitField(line);
      const std::string_view oazaName = SplitField(line);
      const std::string_view koazaName = SplitField(line);
      const std::string_view lot = SplitField(line);
      rules.AboutParcel(ownOaza, ownKoaza, lot);
      rules.Integer(ownOaza, "大字コード");
      rules.Integer(ownKoaza, "小字コード");
      rules.Text(oazaName, 60, "大字名称");
      rules.Text(koazaName, 60, "小字名称");
      rules.Text(lot, 60, "地番");
      Constituent& each = found.emplace_back();
      each.line = lineNumber;
      each.oaza = FieldToInt(ownOaza, 0);
      each.koaza = FieldToInt(ownKoaza, 0);
      each.lot = lot;
      each.key = ParcelKey{std::string(ownOaza), std::string(ownKoaza), std::string(lot)};
      rules.Code(SplitField(line), "筆界未定構成筆状態", ParcelState);
      rules.YearMonth(SplitField(line), "一筆地調査年月");
      rules.Code(SplitField(line), "地目", LandCategory);
      rules.Decimal(SplitField(line), "地積");
      rules.Text(SplitField(line), 60, "所有者コード");
      rules.Text(SplitField(line), 60, "所有者名カナ");
      rules.Text(SplitField(line), 60, "所有者");
      rules.Text(SplitField(line), 18, "郵便番号");
      rules.Text(SplitField(line), 60, "住所");
      rules.CodeRange(SplitField(line), "共有者情報の有無", 0, 1);
    }
  }
  return true;
}

}  // namespace velmaran::check

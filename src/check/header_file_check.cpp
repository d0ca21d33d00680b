#include "check/field_rules.h"
#include "check/group_files.h"
#include "check/header_record.h"
#include "codes/code_lists.h"
#include "toolkit/fields.h"
#include "toolkit/record_reader.h"

namespace velmaran::check {

bool CheckDistrictHeader(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                         HeaderFacts& facts) {
  RecordReader reader;
  if (!reader.Open(cp932Path)) return false;
  FieldRules rules(sink, file);
  std::string_view line;
  int64_t lineNumber = 0;
  while (reader.ReadLine(line)) {
    rules.Record(++lineNumber);
    // The conversion trims header records and skips those left empty.
    line = TrimControls(line);
    if (line.empty()) continue;
    HeaderFields judged;
    judged.municipality = SplitField(line);
    rules.Text(SplitField(line), 60, "市区町村名");
    judged.zone = SplitField(line);
    rules.Integer(SplitField(line), "変換情報");
    rules.Text(SplitField(line), 60, "作成者");
    judged.created = SplitField(line);
    rules.Text(SplitField(line), 60, "調査地区名");
    rules.Decimal(SplitField(line), "作成面積");
    judged.datum = SplitField(line);
    rules.Text(SplitField(line), 30, "バージョン");
    // The first record is the district's; a further one is converted but judged by its fields alone.
    if (facts.line == 0) {
      facts.line = lineNumber;
      facts.createdMonth = ReadYearMonth(judged.created).value_or(0);
      for (const HeaderFault& fault : JudgeHeaderFields(judged)) {
        sink.Report(file, lineNumber, "header-field", fault.severity, [&](Finding& finding) {
          finding.message =
              fault.field.empty()
                  ? sink.Format(fault.utf8Template, {sink.Text(fault.utf8Column)})
                  : sink.Format(fault.utf8Template, {sink.Text(fault.utf8Column), Excerpt(fault.field)});
        });
      }
    } else {
      rules.Integer(judged.municipality, "市区町村コード");
      rules.CodeRange(judged.zone, "座標系", 0, 19);
      rules.YearMonth(judged.created, "作成年月");
      rules.CodeRange(judged.datum, "測地成果", 1, 2);
    }
  }
  if (facts.line == 0) {
    sink.Report(file, 0, "header-field", Severity::Error, [&](Finding& finding) {
      finding.message = sink.Format("地区ヘッダファイルにレコードがありません", {});
    });
  }
  return true;
}

bool CheckControlPoints(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                        std::vector<ControlPoint>& controls) {
  RecordReader reader;
  if (!reader.Open(cp932Path)) return false;
  FieldRules rules(sink, file);
  std::string_view line;
  int64_t lineNumber = 0;
  while (reader.ReadLine(line)) {
    rules.Record(++lineNumber);
    const std::string_view name = SplitField(line);
    rules.Text(name, 30, "図根点名称");
    const std::optional<int32_t> x = rules.Coordinate(SplitField(line), "X座標");
    const std::optional<int32_t> y = rules.Coordinate(SplitField(line), "Y座標");
    ControlPoint& control = controls.emplace_back();
    control.name = TrimControls(name);
    if (x && y) control.place = MapPoint{*y, *x};
    rules.Decimal(SplitField(line), "標高");
    rules.Code(SplitField(line), "図根点種別", ControlPointKind);
    rules.Code(SplitField(line), "等級又は次数", ControlPointGrade);
    rules.Code(SplitField(line), "標識区分", MarkerKind);
    rules.Code(SplitField(line), "材質区分", MarkerMaterial);
    rules.YearMonth(SplitField(line), "測量年月");
    rules.Code(SplitField(line), "測定方式", ControlSurveyMethod);
  }
  return true;
}

}  // namespace velmaran::check

#include "check/field_rules.h"
#include "check/group_files.h"
#include "codes/code_lists.h"
#include "toolkit/fields.h"
#include "toolkit/record_reader.h"

namespace velmaran::check {

bool CheckDistrictHeader(const std::string& cp932Path, const SourceFile& file, FindingSink& sink) {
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
    rules.Integer(SplitField(line), "市区町村コード");
    rules.Text(SplitField(line), 60, "市区町村名");
    rules.CodeRange(SplitField(line), "座標系", 0, 19);
    rules.Integer(SplitField(line), "変換情報");
    rules.Text(SplitField(line), 60, "作成者");
    rules.YearMonth(SplitField(line), "作成年月");
    rules.Text(SplitField(line), 60, "調査地区名");
    rules.Decimal(SplitField(line), "作成面積");
    rules.CodeRange(SplitField(line), "測地成果", 1, 2);
    rules.Text(SplitField(line), 30, "バージョン");
  }
  return true;
}

bool CheckControlPoints(const std::string& cp932Path, const SourceFile& file, FindingSink& sink) {
  RecordReader reader;
  if (!reader.Open(cp932Path)) return false;
  FieldRules rules(sink, file);
  std::string_view line;
  int64_t lineNumber = 0;
  while (reader.ReadLine(line)) {
    rules.Record(++lineNumber);
    rules.Text(SplitField(line), 30, "図根点名称");
    rules.Coordinate(SplitField(line), "X座標");
    rules.Coordinate(SplitField(line), "Y座標");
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

/*
 * Maps each coded attribute of the exchange format to its label through one LabelTable per
 * attribute. Each table is a function-local static, built on the first call to its function and
 * kept until the process ends. C++ runs that initialisation once even when threads reach it
 * together, and the lasting tables are what let the lookups hand out references. The functions
 * share no state and can be called in any order.
 */
#include "codes/code_lists.h"

#include "codes/label_table.h"

namespace velmaran::codes {

// 0 has no label here, unlike most of these lists, where 0 has a label of its own.
const std::string& BoundaryPointKind(int32_t code) {
  static const LabelTable kLabels{
      {1, "筆界点"},
      {2, "図郭点"},
      {3, "折れ点"},
  };
  return kLabels.Label(code);
}

const std::string& MarkerKind(int32_t code) {
  static const LabelTable kLabels{
      {0, "不明等"}, {1, "非埋標"}, {2, "筆界基準杭"}, {3, "永久標識"}, {4, "その他"},
  };
  return kLabels.Label(code);
}

// Thirteen codes, 0 to 12, with no gaps.
const std::string& MarkerMaterial(int32_t code) {
  static const LabelTable kLabels{
      {0, "不明"},    {1, "金属標"},          {2, "鋲"},      {3, "プラスチック"}, {4, "コンクリート"},
      {5, "真鍮"},    {6, "アルミプレート"},  {7, "石"},      {8, "刻印"},         {9, "木"},
      {10, "ペンキ"}, {11, "マンホール利用"}, {12, "その他"},
  };
  return kLabels.Label(code);
}

// 4 holds the full-width hyphen-minus "－" (0x817C in code page 932).
const std::string& SurveyMethod(int32_t code) {
  static const LabelTable kLabels{
      {0, "不明等"},     {1, "図解法"},     {2, "数値法"},   {3, "航測数値法"}, {4, "航測正射－写真図法"},
      {5, "併用図解法"}, {6, "併用数値法"}, {7, "ＧＰＳ法"}, {8, "計算点"},     {9, "その他"},
  };
  return kLabels.Label(code);
}

// Only 1 and 2 have labels; 0 and every other code give the empty text.
const std::string& AcquisitionMethod(int32_t code) {
  static const LabelTable kLabels{
      {1, "アナログ＋デジタル"},
      {2, "実測"},
  };
  return kLabels.Label(code);
}

const std::string& PrecisionClass(int32_t code) {
  static const LabelTable kLabels{
      {0, "該当なし"}, {1, "甲１"}, {2, "甲２"}, {3, "甲３"}, {4, "乙１"}, {5, "乙２"}, {6, "乙３"},
  };
  return kLabels.Label(code);
}

// 4 and 5 carry the half-width letters "II" and "I" before the closing bracket.
const std::string& MappingMethod(int32_t code) {
  // Codes 0 to 6 with no gaps; 0 has the same label as PrecisionClass's 0.
  static const LabelTable kLabels{
      {0, "該当なし"},
      {1, "図解法"},
      {2, "数値法"},
      {3, "航測数値法"},
      {4, "正射写真図法（航測併用法II）"},
      {5, "図解法（航測併用法I）"},
      {6, "数値法による併用法"},
  };
  return kLabels.Label(code);
}

// 7 is written "減失" (not "滅失"); the label is kept byte for byte.
const std::string& ParcelState(int32_t code) {
  // Codes run 1 to 9, with no label for 0.
  static const LabelTable kLabels{
      {1, "筆"},     {2, "現地確認不能"}, {3, "筆界未定地"}, {4, "表示登記"}, {5, "白地"},
      {6, "長狭物"}, {7, "減失"},         {8, "不存在"},     {9, "その他"},
  };
  return kLabels.Label(code);
}

// Codes 0 to 24 and 81 to 92 (kinds of long narrow land) have labels; 25 to 80, 93 to 99 and any code
// outside 0 to 99 have none.
const std::string& LandCategory(int32_t code) {
  // Two codes may share a label: 14 and 83 are both 用悪水路, and 24 and 92 are both その他, so a label
  // does not lead back to a single code.
  static const LabelTable kLabels{
      {0, "不明"},    {1, "田"},        {2, "畑"},        {3, "宅地"},      {4, "塩田"},
      {5, "鉱泉地"},  {6, "池沼"},      {7, "山林"},      {8, "牧場"},      {9, "原野"},
      {10, "墓地"},   {11, "境内地"},   {12, "運河用地"}, {13, "水道用地"}, {14, "用悪水路"},
      {15, "ため池"}, {16, "堤"},       {17, "井溝"},     {18, "保安林"},   {19, "公衆用道路"},
      {20, "公園"},   {21, "鉄道用地"}, {22, "学校用地"}, {23, "雑種地"},   {24, "その他"},
      {81, "道路"},   {82, "運河"},     {83, "用悪水路"}, {84, "堤防"},     {85, "みぞ"},
      {86, "導水管"}, {87, "送水管"},   {88, "排水管"},   {89, "鉄道線路"}, {90, "軌道"},
      {91, "河川"},   {92, "その他"},
  };
  return kLabels.Label(code);
}

// The codes are not contiguous; 31, 32, 41, 51 and 52 hold an ideographic space between two words.
const std::string& LandUse(int32_t code) {
  static const LabelTable kLabels{
      {0, "地籍調査管理事業以外"}, {31, "住宅　住宅地"},         {32, "住宅　工場用地"},
      {33, "その他（宅地）"},      {41, "水道用地　水の貯留地"}, {42, "その他（水道用地）"},
      {51, "雑種地　湖"},          {52, "雑種地　河川"},         {53, "発電のための用排水路"},
      {54, "その他（雑種地）"},
  };
  return kLabels.Label(code);
}

// 0 has the same label as code 0 of LandUse.
const std::string& OwnershipForm(int32_t code) {
  static const LabelTable kLabels{
      {0, "地籍調査管理事業以外"}, {1, "国"},   {2, "地方公共団体"}, {3, "公共法人"}, {4, "民間法人"},
      {5, "その他の法人"},         {6, "個人"}, {7, "その他"},
  };
  return kLabels.Label(code);
}

// 10 carries half-width digits.
const std::string& ControlPointKind(int32_t code) {
  // Codes run 0 to 10 with no gaps.
  static const LabelTable kLabels{
      {0, "不明"},
      {1, "基本三角点"},
      {2, "四等三角点"},
      {3, "標定点"},
      {4, "地籍図根三角点"},
      {5, "地籍図根多角点"},
      {6, "細部図根点"},
      {7, "その他の図根点"},
      {8, "航測図根点"},
      {9, "図解図根点"},
      {10, "19条2・5項の認証・指定点"},
  };
  return kLabels.Label(code);
}

const std::string& ControlPointGrade(int32_t code) {
  // Labels 1 to 4 carry full-width digits and a bracketed part; 5 has no bracketed part.
  static const LabelTable kLabels{
      {0, "不明"},
      {1, "１次（１級、１等）"},
      {2, "２次（２級、２等）"},
      {3, "３次（３級、３等）"},
      {4, "４次（４級、４等）"},
      {5, "５次"},
  };
  return kLabels.Label(code);
}

const std::string& ControlSurveyMethod(int32_t code) {
  // ＧＰＳ法 is code 2 here but code 7 in SurveyMethod.
  static const LabelTable kLabels{
      {0, "不明"}, {1, "地上法"}, {2, "ＧＰＳ法"}, {3, "航測法"}, {4, "その他"},
  };
  return kLabels.Label(code);
}

const std::string& MapSource(int32_t code) {
  // Codes start at 1; 0 has no label.
  static const LabelTable kLabels{
      {1, "国土調査法に基づく地籍図"},
      {2, "公共測量による確定図"},
      {3, "土地改良の確定図"},
      {4, "土地区画整理事業"},
      {5, "民間事業"},
      {6, "その他"},
  };
  return kLabels.Label(code);
}

}  // namespace velmaran::codes

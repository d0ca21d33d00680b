/*
 * Checks the code list lookups, each of which maps an integer code to a reference to its code page
 * 932 label. The expected labels are written here in UTF-8 and converted with toolkit::Sjis. A
 * single table drives a sweep over many codes, where any code without a label must give the empty
 * text. Labels with full-width signs, spaces or embedded ASCII are then compared byte for byte.
 * Shared labels and repeated calls are compared by value and by address.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "codes/code_lists.h"
#include "toolkit/cp932.h"

namespace velmaran::codes {
namespace {

using Lookup = const std::string& (*)(int32_t);

// One lookup with its expected labels by code. Any code absent from utf8Labels is expected to give
// the empty text.
struct CodeList {
  const char* name;
  Lookup lookup;
  std::map<int32_t, const char*> utf8Labels;
};

// A function-local static, so the table is built once, on the first call, and every test shares
// it.
const std::vector<CodeList>& AllLists() {
  static const std::vector<CodeList> lists = {
      {"BoundaryPointKind", BoundaryPointKind, {{1, "筆界点"}, {2, "図郭点"}, {3, "折れ点"}}},
      {"MarkerKind",
       MarkerKind,
       {{0, "不明等"}, {1, "非埋標"}, {2, "筆界基準杭"}, {3, "永久標識"}, {4, "その他"}}},
      {"MarkerMaterial",
       MarkerMaterial,
       {{0, "不明"},
        {1, "金属標"},
        {2, "鋲"},
        {3, "プラスチック"},
        {4, "コンクリート"},
        {5, "真鍮"},
        {6, "アルミプレート"},
        {7, "石"},
        {8, "刻印"},
        {9, "木"},
        {10, "ペンキ"},
        {11, "マンホール利用"},
        {12, "その他"}}},
      {"SurveyMethod",
       SurveyMethod,
       {{0, "不明等"},
        {1, "図解法"},
        {2, "数値法"},
        {3, "航測数値法"},
        {4, "航測正射－写真図法"},
        {5, "併用図解法"},
        {6, "併用数値法"},
        {7, "ＧＰＳ法"},
        {8, "計算点"},
        {9, "その他"}}},
      {"AcquisitionMethod", AcquisitionMethod, {{1, "アナログ＋デジタル"}, {2, "実測"}}},
      {"PrecisionClass",
       PrecisionClass,
       {{0, "該当なし"}, {1, "甲１"}, {2, "甲２"}, {3, "甲３"}, {4, "乙１"}, {5, "乙２"}, {6, "乙３"}}},
      {"MappingMethod",
       MappingMethod,
       {{0, "該当なし"},
        {1, "図解法"},
        {2, "数値法"},
        {3, "航測数値法"},
        {4, "正射写真図法（航測併用法II）"},
        {5, "図解法（航測併用法I）"},
        {6, "数値法による併用法"}}},
      {"ParcelState",
       ParcelState,
       {{1, "筆"},
        {2, "現地確認不能"},
        {3, "筆界未定地"},
        {4, "表示登記"},
        {5, "白地"},
        {6, "長狭物"},
        {7, "減失"},
        {8, "不存在"},
        {9, "その他"}}},
      {"LandCategory",
       LandCategory,
       {{0, "不明"},    {1, "田"},        {2, "畑"},        {3, "宅地"},      {4, "塩田"},
        {5, "鉱泉地"},  {6, "池沼"},      {7, "山林"},      {8, "牧場"},      {9, "原野"},
        {10, "墓地"},   {11, "境内地"},   {12, "運河用地"}, {13, "水道用地"}, {14, "用悪水路"},
        {15, "ため池"}, {16, "堤"},       {17, "井溝"},     {18, "保安林"},   {19, "公衆用道路"},
        {20, "公園"},   {21, "鉄道用地"}, {22, "学校用地"}, {23, "雑種地"},   {24, "その他"},
        {81, "道路"},   {82, "運河"},     {83, "用悪水路"}, {84, "堤防"},     {85, "みぞ"},
        {86, "導水管"}, {87, "送水管"},   {88, "排水管"},   {89, "鉄道線路"}, {90, "軌道"},
        {91, "河川"},   {92, "その他"}}},
      {"LandUse",
       LandUse,
       {{0, "地籍調査管理事業以外"},
        {31, "住宅　住宅地"},
        {32, "住宅　工場用地"},
        {33, "その他（宅地）"},
        {41, "水道用地　水の貯留地"},
        {42, "その他（水道用地）"},
        {51, "雑種地　湖"},
        {52, "雑種地　河川"},
        {53, "発電のための用排水路"},
        {54, "その他（雑種地）"}}},
      {"OwnershipForm",
       OwnershipForm,
       {{0, "地籍調査管理事業以外"},
        {1, "国"},
        {2, "地方公共団体"},
        {3, "公共法人"},
        {4, "民間法人"},
        {5, "その他の法人"},
        {6, "個人"},
        {7, "その他"}}},
      {"ControlPointKind",
       ControlPointKind,
       {{0, "不明"},
        {1, "基本三角点"},
        {2, "四等三角点"},
        {3, "標定点"},
        {4, "地籍図根三角点"},
        {5, "地籍図根多角点"},
        {6, "細部図根点"},
        {7, "その他の図根点"},
        {8, "航測図根点"},
        {9, "図解図根点"},
        {10, "19条2・5項の認証・指定点"}}},
      {"ControlPointGrade",
       ControlPointGrade,
       {{0, "不明"},
        {1, "１次（１級、１等）"},
        {2, "２次（２級、２等）"},
        {3, "３次（３級、３等）"},
        {4, "４次（４級、４等）"},
        {5, "５次"}}},
      {"ControlSurveyMethod",
       ControlSurveyMethod,
       {{0, "不明"}, {1, "地上法"}, {2, "ＧＰＳ法"}, {3, "航測法"}, {4, "その他"}}},
      {"MapSource",
       MapSource,
       {{1, "国土調査法に基づく地籍図"},
        {2, "公共測量による確定図"},
        {3, "土地改良の確定図"},
        {4, "土地区画整理事業"},
        {5, "民間事業"},
        {6, "その他"}}},
  };
  return lists;
}

// Sweeps every code from below zero to past the largest land category, so a
// wrong label, a missing one and a label leaking into a gap all show.
TEST(CodeListsTest, EachCodeGivesItsLabelAndEveryOtherCodeTheEmptyText) {
  // Stops the test if the table does not hold fifteen lists, so a list added to it or dropped from
  // it shows here.
  ASSERT_EQ(AllLists().size(), 15u);
  for (const CodeList& list : AllLists()) {
    // The range -5 to 260 covers negative codes, every labelled code (the largest is
    // LandCategory's 92), gaps such as LandCategory 25 to 80, and codes past 255. For LandCategory
    // 25, find fails, so the expected text is empty.
    for (int32_t code = -5; code <= 260; ++code) {
      auto labelled = list.utf8Labels.find(code);
      const std::string expected = labelled == list.utf8Labels.end() ? "" : toolkit::Sjis(labelled->second);
      EXPECT_EQ(list.lookup(code), expected) << list.name << " code " << code;
    }
    // The int32 limits, 65536 and 65537 lie far outside every list, and they must give the empty
    // text too.
    for (int32_t code : {INT32_MIN, INT32_MIN + 1, 65536, 65536 + 1, INT32_MAX}) {
      EXPECT_EQ(list.lookup(code), "") << list.name << " code " << code;
    }
  }
}

// label binds to the reference each lookup returns, and the test relies on it staying valid
// through the loop. Literals are split wherever a digit follows a \x escape, because a hex escape
// would otherwise take in a following hex digit such as the 2 or 5.
TEST(CodeListsTest, LabelsWithTrickyCharactersHaveTheExactBytes) {
  struct Case {
    const char* what;
    const std::string& label;
    std::string expected;
  };
  const Case cases[] = {
      // 航測正射－写真図法: the full-width hyphen-minus is 0x817C
      {"SurveyMethod 4", SurveyMethod(4),
       "\x8d\x71\x91\xaa\x90\xb3\x8e\xcb\x81\x7c\x8e\xca\x90\x5e\x90\x7d\x96\x40"},
      // アナログ＋デジタル
      {"AcquisitionMethod 1", AcquisitionMethod(1),
       "\x83\x41\x83\x69\x83\x8d\x83\x4f\x81\x7b\x83\x66\x83\x57\x83\x5e\x83\x8b"},
      // 正射写真図法（航測併用法II）
      {"MappingMethod 4", MappingMethod(4),
       "\x90\xb3\x8e\xcb\x8e\xca\x90\x5e\x90\x7d\x96\x40\x81\x69\x8d\x71\x91\xaa\x95\xb9\x97\x70\x96\x40"
       "II\x81\x6a"},
      // 図解法（航測併用法I）
      {"MappingMethod 5", MappingMethod(5),
       "\x90\x7d\x89\xf0\x96\x40\x81\x69\x8d\x71\x91\xaa\x95\xb9\x97\x70\x96\x40"
       "I\x81\x6a"},
      // 19条2・5項の認証・指定点
      {"ControlPointKind 10", ControlPointKind(10),
       "19\x8f\xf0"
       "2\x81\x45"
       "5\x8d\x80\x82\xcc\x94\x46\x8f\xd8\x81\x45\x8e\x77\x92\xe8\x93\x5f"},
      // 住宅　住宅地, 住宅　工場用地, 水道用地　水の貯留地, 雑種地　湖, 雑種地　河川
      {"LandUse 31", LandUse(31), "\x8f\x5a\x91\xee\x81\x40\x8f\x5a\x91\xee\x92\x6e"},
      {"LandUse 32", LandUse(32), "\x8f\x5a\x91\xee\x81\x40\x8d\x48\x8f\xea\x97\x70\x92\x6e"},
      {"LandUse 41", LandUse(41),
       "\x90\x85\x93\xb9\x97\x70\x92\x6e\x81\x40\x90\x85\x82\xcc\x92\x99\x97\xaf\x92\x6e"},
      {"LandUse 51", LandUse(51), "\x8e\x47\x8e\xed\x92\x6e\x81\x40\x8c\xce"},
      {"LandUse 52", LandUse(52), "\x8e\x47\x8e\xed\x92\x6e\x81\x40\x89\xcd\x90\xec"},
      // ＧＰＳ法
      {"SurveyMethod 7", SurveyMethod(7), "\x82\x66\x82\x6f\x82\x72\x96\x40"},
      {"ControlSurveyMethod 2", ControlSurveyMethod(2), "\x82\x66\x82\x6f\x82\x72\x96\x40"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.label, c.expected) << c.what;
  EXPECT_EQ(MappingMethod(4).size(), 28u);
  EXPECT_EQ(LandUse(31).size(), 12u);
}

// Different codes, even codes of different lists, may share one label text; these pairs are
// compared by value. The address check shows that two calls for the same code return the same
// string object.
TEST(CodeListsTest, SharedLabelsAndRepeatedCallsGiveTheSameText) {
  EXPECT_EQ(LandCategory(24), LandCategory(92));
  EXPECT_EQ(LandCategory(14), LandCategory(83));
  EXPECT_EQ(OwnershipForm(0), LandUse(0));
  // Built once: callers may keep the reference across records.
  EXPECT_EQ(&LandUse(31), &LandUse(31));
}

}  // namespace
}  // namespace velmaran::codes

// The comparison of two deliveries: one case per kind of change on a small
// district, a delivery compared with itself, deliveries of other districts, a
// correction request, the reports and the command line's exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/delivery_comparison.h"
#include "compare/comparison_report.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran {
namespace {

using compare::ChangeKind;
using compare::Target;
using Files = std::map<std::string, std::vector<std::string>>;  // extension → UTF-8 lines

// Two parcels side by side (10 m squares, 甲一 and 乙一), a point no figure
// uses, a control point, a co-owner, an undetermined group, a provisional
// boundary and a map sheet. 地積 agree with the figures.
Files BaseDistrict() {
  return {
      {".hed", {"123,試験町,9,,作成者,202401,試験地区,100,2,V1"}},
      {".tcp", {"T1,100.000,200.000,10.0,1,1,1,1,202401,1"}},
      {".pnt",
       {"P1,0.000,0.000,,1,1,1,202401,1,1,", "P2,0.000,10.000,,1,1,1,202401,1,1,",
        "P3,10.000,10.000,,1,1,1,202401,1,1,", "P4,10.000,0.000,,1,1,1,202401,1,1,",
        "P5,20.000,0.000,,1,1,1,202401,1,1,", "P6,20.000,10.000,,1,1,1,202401,1,1,",
        "P9,50.000,50.000,,1,1,1,202401,1,1,"}},
      {".atr",
       {"1,2,大字,小字,10,1,1,1,202401,202401,1,100.00,O1,カナ,所有者,1000000,住所,1,1,1,1", "M1",
        "1,2,大字,小字,11,4,1,1,202401,202401,1,100.00,O1,カナ,所有者,1000000,住所,0,1,1,0"}},
      {".pol",
       {"1,2,大字,小字,10,5", "P1,1", "P2,1", "P3,1", "P4,1", "P1", "1,2,大字,小字,11,5", "P4,1", "P3,1",
        "P6,1", "P5,1", "P4"}},
      {".cos", {"1,2,大字,小字,10,1", "O2,カナ,共有者,1000000,住所,1,2"}},
      {".und", {"1,2,U1,1", "1,2,大字,小字,12,1,202401,1,50.0,O3,カナ,人,1000000,住所,0"}},
      {".lin", {"1,3", "P1", "P2", "P3"}},
      {".map", {"M1,500,0,0,100,0,100,100,0,100,機関,1,1"}},
  };
}

void Write(const testing::TempDir& dir, const Files& files) {
  for (const auto& [extension, lines] : files)
    testing::WriteFile(dir.Path() / ("D" + extension), testing::CrLfLines(lines));
}

// Only the first line equal to `from` changes. files[extension] inserts an empty list for an
// unknown extension, so a mistyped name ends at FAIL(). FAIL() only returns from this helper, but
// the test is still marked failed.
void Replace(Files& files, const std::string& extension, const std::string& from, const std::string& to) {
  for (std::string& line : files[extension]) {
    if (line == from) {
      line = to;
      return;
    }
  }
  FAIL() << "no line " << from << " in " << extension;
}

// Only the first equal line goes. ASSERT_NE returns from Erase when the line is missing, so
// nothing is erased and the test fails.
void Erase(Files& files, const std::string& extension, const std::string& line) {
  auto& lines = files[extension];
  auto at = std::find(lines.begin(), lines.end(), line);
  ASSERT_NE(at, lines.end()) << line;
  lines.erase(at);
}

// The two temporary folders live as long as this holder, so the delivery files stay on disk while
// a test still uses the comparison or writes reports beside them.
struct Compared {
  testing::TempDir oldDir, newDir;
  compare::Comparison comparison;
};

// `files` is taken by value, and both header names are set here over whatever the caller gave. The
// caller's other settings (force, reportName, requestedFile) pass through unchanged.
compare::Comparison CompareFiles(const Files& olds, const Files& news, Compared& place,
                                 app::DeliveryComparisonFiles files = {}) {
  Write(place.oldDir, olds);
  Write(place.newDir, news);
  files.oldHeader = place.oldDir.Name("D.hed");
  files.newHeader = place.newDir.Name("D.hed");
  return app::CompareHeaderFiles(files);
}

// The rows that change the data, findings left out: what an edit of the files gives.
std::vector<const compare::Change*> EditRows(const compare::Comparison& comparison) {
  std::vector<const compare::Change*> rows;
  for (const compare::Change& change : comparison.changes) {
    if (compare::IsDataChange(change) && change.target != Target::Finding) rows.push_back(&change);
  }
  return rows;
}

// The Change strings are CP932, as the Sjis conversions in the tests' comparisons show, so the
// one-line text is converted to UTF-8 for readable failure messages.
std::string Describe(const compare::Change& change) {
  return toolkit::Cp932ToUtf8Lossy(compare::ChangeKindName(change.kind) + " " +
                                   compare::TargetName(change.target) + " " + change.key.lot + " " +
                                   change.pointName + " " + change.field + ": " + change.oldValue + " -> " +
                                   change.newValue + " / " + change.content);
}

// One expected row. Its strings are UTF-8 and are converted with toolkit::Sjis before they are
// compared, so "" must match an empty field.
struct Case {
  const char* name;
  std::function<void(Files& olds, Files& news)> edit;
  ChangeKind kind;
  Target target;
  const char* lot;    // UTF-8; "" for none
  const char* point;  // 筆界点名称 (or 図根点名称, 地図番号)
  const char* field;
  const char* oldValue;
  const char* newValue;
  size_t editRows;                // rows the edit gives in all (an edit may move a figure as well)
  const char* content = nullptr;  // when set, the row's 内容
};

// These two constants must stay equal to the .atr lines in BaseDistrict, because Replace and Erase
// match whole lines; changing one without the other makes those cases fail at FAIL() or ASSERT_NE.
const std::string kParcel10 =
    "1,2,大字,小字,10,1,1,1,202401,202401,1,100.00,O1,カナ,所有者,1000000,住所,1,1,1,1";
const std::string kParcel11 =
    "1,2,大字,小字,11,4,1,1,202401,202401,1,100.00,O1,カナ,所有者,1000000,住所,0,1,1,0";

class CompareKinds : public ::testing::TestWithParam<Case> {};

// Both sides start from the same district and only the case's edit differs. The test wants at
// least one row matching every expected field, exactly editRows rows from EditRows, and a nonzero
// dataChanges; `all` lists every row for the failure message.
TEST_P(CompareKinds, ListsTheChangeAndNothingElse) {
  const Case& c = GetParam();
  Files olds = BaseDistrict(), news = BaseDistrict();
  c.edit(olds, news);
  Compared place;
  const compare::Comparison comparison = CompareFiles(olds, news, place);
  std::string all;
  for (const compare::Change& change : comparison.changes) all += Describe(change) + "\n";
  // `content` is compared only when the case sets it; otherwise any 内容 is accepted.
  const auto matches = [&](const compare::Change& change) {
    return change.kind == c.kind && change.target == c.target && change.key.lot == toolkit::Sjis(c.lot) &&
           change.pointName == toolkit::Sjis(c.point) && change.field == toolkit::Sjis(c.field) &&
           change.oldValue == toolkit::Sjis(c.oldValue) && change.newValue == toolkit::Sjis(c.newValue) &&
           (!c.content || change.content == toolkit::Sjis(c.content));
  };
  EXPECT_TRUE(std::any_of(comparison.changes.begin(), comparison.changes.end(), matches)) << all;
  EXPECT_EQ(EditRows(comparison).size(), c.editRows) << all;
  EXPECT_GT(comparison.dataChanges, 0u);
}

const Case kCases[] = {
    {"AttributeOfParcel",
     [](Files&, Files& news) {
       // The eleventh field of parcel 11 goes from 1 to 2, and exactly one row, named 地目, is
       // expected.
       Replace(news, ".atr", kParcel11,
               "1,2,大字,小字,11,4,1,1,202401,202401,2,100.00,O1,カナ,所有者,1000000,住所,0,1,1,0");
     },
     ChangeKind::FieldChanged, Target::Parcel, "11", "", "地目", "1", "2", 1},
    {"ParcelAdded",
     [](Files&, Files& news) {
       // Lot 13 gets an attribute record but no figure in .pol, with 地積 0, so only the Added row
       // is expected and no figure or area row.
       news[".atr"].push_back("1,2,大字,小字,13,1,1,1,202401,202401,1,0,O1,カナ,所有者,1000000,住所,0,1,1,0");
     },
     ChangeKind::Added, Target::Parcel, "13", "", "", "", "", 1},
    {"ParcelRemoved", [](Files&, Files& news) { Erase(news, ".atr", kParcel11); }, ChangeKind::Removed,
     Target::Parcel, "11", "", "", "", "", 1},
    {"ParcelRekeyed",
     [](Files&, Files& news) {
       // The lot changes from 11 to 15 in .atr and .pol together, so the figure follows its
       // parcel. The case wants a single Rekeyed row carrying both keys, not a removal followed by
       // an addition.
       Replace(news, ".atr", kParcel11,
               "1,2,大字,小字,15,4,1,1,202401,202401,1,100.00,O1,カナ,所有者,1000000,住所,0,1,1,0");
       Replace(news, ".pol", "1,2,大字,小字,11,5", "1,2,大字,小字,15,5");
     },
     ChangeKind::Rekeyed, Target::Parcel, "15", "", "大字コード-小字コード-地番", "1-2-11", "1-2-15", 1},
    {"MapNumberAdded",
     [](Files&, Files& news) {
       // The record's last field goes from 1 to 2 while M2 is inserted right after M1, at index 2,
       // before kParcel11. The expected row shows that this last field counts the map number lines
       // following the record.
       Replace(news, ".atr", kParcel10,
               "1,2,大字,小字,10,1,1,1,202401,202401,1,100.00,O1,カナ,所有者,1000000,住所,1,1,1,2");
       news[".atr"].insert(news[".atr"].begin() + 2, "M2");
     },
     ChangeKind::MapNumberAdded, Target::Parcel, "10", "", "地図番号", "", "M2", 1},
    {"MapNumberRemoved",
     [](Files&, Files& news) {
       // The count drops to 0 and the M1 line under parcel 10 is erased, keeping record and lines
       // consistent.
       Replace(news, ".atr", kParcel10,
               "1,2,大字,小字,10,1,1,1,202401,202401,1,100.00,O1,カナ,所有者,1000000,住所,1,1,1,0");
       Erase(news, ".atr", "M1");
     },
     ChangeKind::MapNumberRemoved, Target::Parcel, "10", "", "地図番号", "M1", "", 1},
    {"CoOwnerChanged",
     [](Files&, Files& news) {
       // Only the last field of the co-owner line changes, from 2 to 3. The row carries the whole
       // old and new lines under 共有者1.
       Replace(news, ".cos", "O2,カナ,共有者,1000000,住所,1,2", "O2,カナ,共有者,1000000,住所,1,3");
     },
     ChangeKind::CoOwnerChanged, Target::Parcel, "10", "", "共有者1", "O2,カナ,共有者,1000000,住所,1,2",
     "O2,カナ,共有者,1000000,住所,1,3", 1},
    {"CoOwnerAdded",
     [](Files&, Files& news) {
       // The group header's last field goes from 1 to 2, and the added second co-owner is reported
       // as 共有者2.
       news[".cos"] = {"1,2,大字,小字,10,2", "O2,カナ,共有者,1000000,住所,1,2",
                       "O4,カナ,別人,1000000,住所,1,2"};
     },
     ChangeKind::CoOwnerAdded, Target::Parcel, "10", "", "共有者2", "", "O4,カナ,別人,1000000,住所,1,2", 1},
    {"CoOwnersRemoved", [](Files&, Files& news) { news[".cos"].clear(); }, ChangeKind::CoOwnerRemoved,
     Target::Parcel, "10", "", "共有者1", "O2,カナ,共有者,1000000,住所,1,2", "", 1},
    {"VertexAdded",
     [](Files&, Files& news) {
       // P7 lies at X −1, Y 5. Inserting it at index 2 of .pol places it between P1 and P2, and
       // the count goes from 5 to 6. The ring gains a triangle with base 10 and height 1, so the
       // area goes from 100 to 105. The point, the vertex and the area make three rows.
       news[".pnt"].push_back("P7,-1.000,5.000,,1,1,1,202401,1,1,");
       news[".pol"].insert(news[".pol"].begin() + 2, "P7,1");
       Replace(news, ".pol", "1,2,大字,小字,10,5", "1,2,大字,小字,10,6");
     },
     // The point, the vertex and the figure's larger area.
     ChangeKind::VertexAdded, Target::Parcel, "10", "P7", "筆界点名称", "", "P7", 3},
    {"VertexRemoved",
     [](Files&, Files& news) {
       // With P2 gone and the count at 4, the ring is P1, P3, P4: a triangle of 50 m². The vertex
       // and the area give two rows.
       Erase(news, ".pol", "P2,1");
       Replace(news, ".pol", "1,2,大字,小字,10,5", "1,2,大字,小字,10,4");
     },
     ChangeKind::VertexRemoved, Target::Parcel, "10", "P2", "筆界点名称", "P2", "", 2},
    {"FigureAreaChanged",
     [](Files&, Files& news) {
       // With P2 moved to X −1, the ring spans 11 m at X... at Y 10 and 10 m at Y 0, so its area
       // is (11 + 10) / 2 × 10 = 105. The two rows are the point's move and the parcel's area.
       Replace(news, ".pnt", "P2,0.000,10.000,,1,1,1,202401,1,1,", "P2,-1.000,10.000,,1,1,1,202401,1,1,");
     },
     ChangeKind::AreaChanged, Target::Parcel, "10", "", "面積（㎡）", "100.00", "105.00", 2,
     "境界の最大変位 1.000 m"},
    {"LineKindChanged", [](Files&, Files& news) { Replace(news, ".pol", "P2,1", "P2,2"); },
     ChangeKind::FieldChanged, Target::Parcel, "10", "P2", "線分種別", "1", "2", 1},
    {"FigureRemoved",
     [](Files&, Files& news) {
       // .pol holds six lines for parcel 10, so erasing from index 6 drops parcel 11's whole
       // figure while its .atr record remains.
       auto& pol = news[".pol"];
       pol.erase(pol.begin() + 6, pol.end());
     },
     ChangeKind::FigureRemoved, Target::Parcel, "11", "", "", "", "", 1},
    {"PointRenamed",
     [](Files&, Files& news) {
       // P9 keeps its coordinates and every other field, and no figure uses it. One Renamed row is
       // expected, not a removal plus an addition.
       Replace(news, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,", "Q9,50.000,50.000,,1,1,1,202401,1,1,");
     },
     ChangeKind::Renamed, Target::Point, "", "Q9", "筆界点名称", "P9", "Q9", 1},
    {"PointRenamedInItsFigure",
     [](Files&, Files& news) {
       // The point and the vertex in parcel 11's figure are renamed together, which gives two
       // rows: the point's Renamed row and the VertexRenamed row of lot 11.
       Replace(news, ".pnt", "P6,20.000,10.000,,1,1,1,202401,1,1,", "Q6,20.000,10.000,,1,1,1,202401,1,1,");
       Replace(news, ".pol", "P6,1", "Q6,1");
     },
     ChangeKind::VertexRenamed, Target::Parcel, "11", "Q6", "筆界点名称", "P6", "Q6", 2},
    {"PointAdded",
     [](Files&, Files& news) { news[".pnt"].push_back("P10,60.000,60.000,,1,1,1,202401,1,1,"); },
     ChangeKind::Added, Target::Point, "", "P10", "", "", "60.000,60.000", 1},
    {"PointRemoved", [](Files&, Files& news) { Erase(news, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,"); },
     ChangeKind::Removed, Target::Point, "", "P9", "", "50.000,50.000", "", 1},
    {"PointMovedWithinTolerance",
     [](Files&, Files& news) {
       // P5 lies only on parcel 11, whose ring becomes (10 + 10.5) / 2 × 10 = 102.5 m². The move
       // and that area give two rows.
       Replace(news, ".pnt", "P5,20.000,0.000,,1,1,1,202401,1,1,", "P5,20.500,0.000,,1,1,1,202401,1,1,");
     },
     ChangeKind::Moved, Target::Point, "", "P5", "X座標,Y座標", "20.000,0.000", "20.500,0.000", 2,
     "移動量 0.500 m（公差 0.750 m 乙一 以内）"},
    {"PointMovedBeyondTolerance",
     // P4 lies on both parcels: the 公差 of the stricter 甲一 counts.
     [](Files&, Files& news) {
       // Moving P4 to X 10.1 makes parcel 10 (10 + 10.1) / 2 × 10 = 100.5 m² and parcel 11 (9.9 +
       // 10) / 2 × 10 = 99.5 m². The move and the two areas give three rows.
       Replace(news, ".pnt", "P4,10.000,0.000,,1,1,1,202401,1,1,", "P4,10.100,0.000,,1,1,1,202401,1,1,");
     },
     ChangeKind::Moved, Target::Point, "", "P4", "X座標,Y座標", "10.000,0.000", "10.100,0.000", 3,
     "移動量 0.100 m、公差 0.060 m 甲一 を超えています"},
    {"PointAttribute",
     [](Files&, Files& news) {
       // The fourth field goes from empty to 5.0, and the row names it 標高.
       Replace(news, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,", "P9,50.000,50.000,5.0,1,1,1,202401,1,1,");
     },
     ChangeKind::FieldChanged, Target::Point, "", "P9", "標高", "", "5.0", 1},
    {"PointMovedAndOtherwiseChanged",
     [](Files&, Files& news) {
       // X and 標高 change at once. The expected 標高 row comes with one Moved row, two in all.
       Replace(news, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,", "P9,51.000,50.000,5.0,1,1,1,202401,1,1,");
     },
     // The move is one row, not one for each coordinate.
     ChangeKind::FieldChanged, Target::Point, "", "P9", "標高", "", "5.0", 2},
    {"FieldsBeyondTheFormat",
     [](Files& olds, Files& news) {
       // The base line has eleven fields, its last one empty. Appending ",a,b" adds a twelfth and
       // thirteenth field, and the row shows those extras joined as "a,b".
       Replace(olds, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,",
               "P9,50.000,50.000,,1,1,1,202401,1,1,,a,b");
       Replace(news, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,",
               "P9,50.000,50.000,,1,1,1,202401,1,1,,a,c");
     },
     ChangeKind::FieldChanged, Target::Point, "", "P9", "（余分な項目）", "a,b", "a,c", 1},
    {"ControlPointMoved",
     [](Files&, Files& news) { news[".tcp"] = {"T1,101.000,200.000,10.0,1,1,1,1,202401,1"}; },
     ChangeKind::Moved, Target::ControlPoint, "", "T1", "X座標,Y座標", "100.000,200.000", "101.000,200.000",
     1, "移動量 1.000 m"},
    {"ControlPointAdded",
     [](Files&, Files& news) { news[".tcp"].push_back("T2,1.000,2.000,10.0,1,1,1,1,202401,1"); },
     ChangeKind::Added, Target::ControlPoint, "", "T2", "", "", "1.000,2.000", 1},
    {"SheetChanged", [](Files&, Files& news) { news[".map"] = {"M1,1000,0,0,100,0,100,100,0,100,機関,1,1"}; },
     ChangeKind::FieldChanged, Target::Sheet, "", "M1", "縮尺", "500", "1000", 1},
    {"SheetAdded",
     [](Files&, Files& news) { news[".map"].push_back("M2,500,100,0,200,0,200,100,100,100,機関,1,1"); },
     ChangeKind::Added, Target::Sheet, "", "M2", "", "", "", 1},
    {"BoundaryChanged",
     [](Files&, Files& news) {
       // Only the middle point changes, from P2 to P4. The whole boundary gives one MembersChanged
       // row keyed by its first point, with the point lists joined by newlines.
       news[".lin"] = {"1,3", "P1", "P4", "P3"};
     },
     ChangeKind::MembersChanged, Target::Boundary, "", "P1", "折れ点", "P1\nP2\nP3", "P1\nP4\nP3", 1},
    {"BoundaryAdded",
     [](Files&, Files& news) {
       // A second boundary, header "2,2" then P5 and P6, is keyed by its first point, and the
       // header line is the row's new value.
       news[".lin"].insert(news[".lin"].end(), {"2,2", "P5", "P6"});
     },
     ChangeKind::Added, Target::Boundary, "", "P5", "", "", "2,2", 1},
    {"UndeterminedConstituent",
     [](Files&, Files& news) {
       // The eighth field of the constituent line goes from 1 to 3, and the row names the group U1
       // and the constituent 1-2-12.
       news[".und"] = {"1,2,U1,1", "1,2,大字,小字,12,1,202401,3,50.0,O3,カナ,人,1000000,住所,0"};
     },
     ChangeKind::FieldChanged, Target::Undetermined, "U1", "", "構成筆 1-2-12 地目", "1", "3", 1},
    {"UndeterminedAdded",
     [](Files&, Files& news) {
       // Group U2 with one constituent, lot 14, is appended after U1's two lines.
       news[".und"].insert(news[".und"].end(),
                           {"1,2,U2,1", "1,2,大字,小字,14,1,202401,1,50.0,O3,カナ,人,1000000,住所,0"});
     },
     ChangeKind::Added, Target::Undetermined, "U2", "", "", "", "", 1},
    {"Header",
     [](Files&, Files& news) { news[".hed"] = {"123,試験町,9,,別の作成者,202401,試験地区,100,2,V1"}; },
     ChangeKind::FieldChanged, Target::District, "", "", "作成者", "作成者", "別の作成者", 1},
    {"FindingFixed",
     // The old 地積 disagreed with the figure; the new one is right.
     [](Files& olds, Files&) {
       // The old 地積 is 90.00 against the figure's 100 m². EditRows leaves out the Finding row, so
       // the one row counted is the 地積 change itself.
       Replace(olds, ".atr", kParcel11,
               "1,2,大字,小字,11,4,1,1,202401,202401,1,90.00,O1,カナ,所有者,1000000,住所,0,1,1,0");
     },
     ChangeKind::FindingFixed, Target::Finding, "11", "", "area-mismatch", "", "", 1},
    {"FindingNew",
     [](Files&, Files& news) {
       // As in FindingFixed but the other way round: the single counted row is the 地積 change from
       // 100.00 to 90.00, and the finding appears only on the new side.
       Replace(news, ".atr", kParcel11,
               "1,2,大字,小字,11,4,1,1,202401,202401,1,90.00,O1,カナ,所有者,1000000,住所,0,1,1,0");
     },
     ChangeKind::FindingNew, Target::Finding, "11", "", "area-mismatch", "", "", 1},
};

// Each case's name becomes its test name, so names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Changes, CompareKinds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Both sides read the same files, so nothing but the shared finding can appear.
TEST(Compare, ADeliveryComparedWithItselfHasNoChange) {
  Files district = BaseDistrict();
  // A finding on both sides remains, and is no change.
  Replace(district, ".atr", kParcel11,
          "1,2,大字,小字,11,4,1,1,202401,202401,1,90.00,O1,カナ,所有者,1000000,住所,0,1,1,0");
  Compared place;
  const compare::Comparison comparison = CompareFiles(district, district, place);
  EXPECT_EQ(comparison.dataChanges, 0u);
  // Without this check an empty list would pass the loop below without testing anything.
  ASSERT_FALSE(comparison.changes.empty());
  for (const compare::Change& change : comparison.changes)
    EXPECT_EQ(change.kind, ChangeKind::FindingRemaining);
}

// Old and new name the very same header file.
TEST(Compare, TheSampleDistrictComparedWithItselfHasNoChange) {
  testing::TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  app::DeliveryComparisonFiles files;
  files.oldHeader = files.newHeader = dir.Name("D.hed");
  EXPECT_EQ(app::CompareHeaderFiles(files).dataChanges, 0u);
}

// The HTML report's map: every figure of the new delivery, and the old
// figures of the parcels that changed, each ring's places in order (map x the
// easting, in thousandths), without the vertex that closes it. A point name
// given twice places its vertices at its first record, as everywhere else in
// the comparison.
TEST(Compare, TheMapDrawsEveryNewFigureAndTheOldFiguresOfChangedParcels) {
  // A second P3 record at 99, 99 is on both sides. The expected rings place P3 at 10000,10000,
  // which is its first record.
  Files olds = BaseDistrict();
  olds[".pnt"].push_back("P3,99.000,99.000,,1,1,1,202401,1,1,");
  Files news = olds;
  // Only P6 moves, X 20 → 20.5, so parcel 11 is the only changed parcel and is the only old ring
  // drawn.
  Replace(news, ".pnt", "P6,20.000,10.000,,1,1,1,202401,1,1,", "P6,20.500,10.000,,1,1,1,202401,1,1,");
  Compared place;
  app::DeliveryComparisonFiles files;
  files.reportName = place.newDir.Name("r.html");
  const compare::Comparison comparison = CompareFiles(olds, news, place, files);
  // Each ring becomes "changed:" or "same:" followed by its points, so one comparison checks both
  // the flags and the order of the points.
  const auto rings = [](const compare::MapRings& list) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < list.size(); ++i) {
      std::string text = list.Changed(i) ? "changed:" : "same:";
      for (const check::MapPoint& point : list.Ring(i))
        text += " " + std::to_string(point.x) + "," + std::to_string(point.y);
      texts.push_back(text);
    }
    return texts;
  };
  // Map x is Y × 1000 and map y is X × 1000. For example, P6 at X 20.5, Y 10 becomes 10000,20500.
  EXPECT_EQ(rings(comparison.newRings),
            (std::vector<std::string>{"same: 0,0 10000,0 10000,10000 0,10000",
                                      "changed: 0,10000 10000,10000 10000,20500 0,20000"}));
  EXPECT_EQ(rings(comparison.oldRings),
            (std::vector<std::string>{"changed: 0,10000 10000,10000 10000,20000 0,20000"}));
}

TEST(Compare, DeliveriesOfOtherDistrictsStopUnlessForced) {
  // The two headers differ from the base only in the first field, 123 → 124, or in the third, 9 →
  // 10. Either one is enough to stop the comparison.
  for (const char* header :
       {"124,試験町,9,,作成者,202401,試験地区,100,2,V1", "123,試験町,10,,作成者,202401,試験地区,100,2,V1"}) {
    Files news = BaseDistrict();
    news[".hed"] = {header};
    Compared place;
    EXPECT_THROW(CompareFiles(BaseDistrict(), news, place), compare::DifferentDistricts) << header;
    // A fresh holder gives the forced run its own folders. Forcing still lists the header
    // difference as its single edit row.
    Compared forced;
    app::DeliveryComparisonFiles files;
    files.force = true;
    const compare::Comparison comparison = CompareFiles(BaseDistrict(), news, forced, files);
    EXPECT_EQ(EditRows(comparison).size(), 1u) << header;
  }
}

TEST(Compare, ABrokenDeliveryStillListsWhatCanBeCompared) {
  // Each broken part is checked independently: the test only needs a row of each kind to exist,
  // not how many there are.
  Files news = BaseDistrict();
  // Coordinates that are no numbers, a figure that names no point, a group that ends early.
  Replace(news, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,", "P9,abc,50.000,,1,1,1,202401,1,1,");
  Replace(news, ".pol", "P6,1", "P66,1");
  // The group header's last field says 5, but only one co-owner line follows.
  news[".cos"] = {"1,2,大字,小字,10,5", "O2,カナ,共有者,1000000,住所,1,2"};
  news.erase(".map");
  Compared place;
  const compare::Comparison comparison = CompareFiles(BaseDistrict(), news, place);
  std::vector<ChangeKind> kinds;
  for (const compare::Change* change : EditRows(comparison)) kinds.push_back(change->kind);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), ChangeKind::Moved), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), ChangeKind::VertexAdded), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), ChangeKind::Removed), kinds.end());  // the sheet
  // The check of the new delivery says what is broken.
  EXPECT_TRUE(
      std::any_of(comparison.changes.begin(), comparison.changes.end(), [](const compare::Change& change) {
        return change.kind == ChangeKind::FindingNew && change.field == "unknown-point";
      }));
}

// The deliveries are read side by side, the old one waiting on the new one's
// files: a file that cannot be read stops the comparison, naming it, whichever
// delivery it is in, and whatever the other reader is doing.
TEST(Compare, AFileThatCannotBeReadStopsTheComparisonInEitherDelivery) {
  // Every case runs with the broken file in the new delivery and in the old one, so an error is
  // reported whichever reader meets it.
  for (const bool inNew : {true, false}) {
    for (const char* extension : {".hed", ".pnt", ".map"}) {
      Files broken = BaseDistrict();
      // A NUL byte is appended to the file's last line, and the error message must name both that
      // file and the NUL byte.
      broken[extension].back().push_back('\0');
      Compared place;
      try {
        // Both branches return a Comparison that is thrown away. ADD_FAILURE, unlike FAIL, lets
        // the loops go on to the other cases.
        inNew ? CompareFiles(BaseDistrict(), broken, place) : CompareFiles(broken, BaseDistrict(), place);
        ADD_FAILURE() << "no error: " << extension << (inNew ? " of the new" : " of the old");
      } catch (const toolkit::RunError& error) {
        const std::string message = toolkit::Cp932ToUtf8Lossy(error.what());
        EXPECT_NE(message.find(std::string("D") + extension), std::string::npos) << message;
        EXPECT_NE(message.find("NUL バイト"), std::string::npos) << message;
      }
    }
  }
}

// The old delivery has the area-mismatch finding on lot 11, and the new one has 100.00 again, so
// that correction was asked for. The 地目 of lot 10 changes as well.
TEST(Compare, ACorrectionRequestMarksEachFindingAndTheChangesNoOneAskedFor) {
  Files olds = BaseDistrict(), news = BaseDistrict();
  Replace(olds, ".atr", kParcel11,
          "1,2,大字,小字,11,4,1,1,202401,202401,1,90.00,O1,カナ,所有者,1000000,住所,0,1,1,0");
  // Corrected as asked; and 地目 of parcel 10 changed, which nobody asked for.
  Replace(news, ".atr", kParcel10,
          "1,2,大字,小字,10,1,1,1,202401,202401,2,100.00,O1,カナ,所有者,1000000,住所,1,1,1,1");
  Compared place;
  // The request as a spreadsheet saves the check's CSV again: codes as numbers, a finding not corrected.
  testing::WriteFile(
      place.oldDir.Path() / "request.csv",
      testing::CrLfLines(
          {"項目コード,項目,重要度,ファイル,行,大字コード,小字コード,地番,筆界点名称,X座標,Y座標,内容",
           "area-mismatch,x,エラー,D.atr,3,1,2,11,,,,地積",
           "unknown-parcel,x,エラー,D.und,1,1,2,U1,,,,未定"}));
  // The request file sits in the old folder, but its path is handed over explicitly, so the
  // comparison does not depend on where it lies.
  app::DeliveryComparisonFiles files;
  files.requestedFile = place.oldDir.Name("request.csv");
  const compare::Comparison comparison = CompareFiles(olds, news, place, files);
  ASSERT_TRUE(comparison.hadRequest);
  std::vector<std::string> requests;
  for (const compare::Change& change : comparison.changes) {
    if (change.target == Target::Request)
      requests.push_back(
          toolkit::Cp932ToUtf8Lossy(compare::ChangeKindName(change.kind) + " " + change.field));
  }
  // Sorting makes the check independent of the order in which request rows are listed.
  std::sort(requests.begin(), requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{"未済 unknown-parcel", "済 area-mismatch"}));
  // Exactly the rows of lot 10 must carry `unrequested`, and the total of 1 counts that one 地目
  // row.
  for (const compare::Change* change : EditRows(comparison)) {
    EXPECT_EQ(change->unrequested, change->key.lot == "10") << Describe(*change);
  }
  EXPECT_EQ(comparison.unrequested, 1u);
}

// Both parcels change their 地目, and only the location in the request decides which change counts
// as asked for.
TEST(Compare, ARequestedPlaceCoversTheChangesWithinFiveMetres) {
  Files news = BaseDistrict();
  // 地目 of parcel 10 (centre 5, 5) and of parcel 11 (centre 15, 5).
  Replace(news, ".atr", kParcel10,
          "1,2,大字,小字,10,1,1,1,202401,202401,2,100.00,O1,カナ,所有者,1000000,住所,1,1,1,1");
  Replace(news, ".atr", kParcel11,
          "1,2,大字,小字,11,4,1,1,202401,202401,2,100.00,O1,カナ,所有者,1000000,住所,0,1,1,0");
  Compared place;
  // A finding of a place only (X座標 the northing), 3 m from the centre of parcel 10.
  testing::WriteFile(place.oldDir.Path() / "request.csv",
                     testing::CrLfLines({"項目コード,行,大字コード,小字コード,地番,筆界点名称,X座標,Y座標",
                                         "overlap,,,,,,8.000,5.000"}));
  app::DeliveryComparisonFiles files;
  files.requestedFile = place.oldDir.Name("request.csv");
  // The point 8, 5 lies 3 m from parcel 10's centre at 5, 5 and 7 m from parcel 11's centre at 15,
  // 5. Only 11 falls outside five metres and is unrequested.
  const compare::Comparison comparison = CompareFiles(BaseDistrict(), news, place, files);
  for (const compare::Change* change : EditRows(comparison))
    EXPECT_EQ(change->unrequested, change->key.lot == "11") << Describe(*change);
}

// A CSV without a 項目コード column is rejected with a RunError naming that column; it is not read as
// an empty request.
TEST(Compare, ARequestFileThatIsNoCheckReportIsRefused) {
  Compared place;
  testing::WriteFile(place.oldDir.Path() / "request.csv", "a,b\r\n1,2\r\n");
  app::DeliveryComparisonFiles files;
  files.requestedFile = place.oldDir.Name("request.csv");
  try {
    CompareFiles(BaseDistrict(), BaseDistrict(), place, files);
    FAIL() << "no error";
  } catch (const toolkit::RunError& error) {
    EXPECT_NE(toolkit::Cp932ToUtf8Lossy(error.what()).find("「項目コード」の列がありません"),
              std::string::npos)
        << error.what();
  }
}

// The point name carries markup. The CSV must keep it verbatim, and the HTML must contain neither
// the closing-script text nor an opening script followed by alert.
TEST(Compare, ReportsCarryEveryChangeAndNoMarkupOfTheData) {
  Files news = BaseDistrict();
  const std::string hostile = "</script><script>alert(1)</script>";
  Replace(news, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,", hostile + ",50.000,50.000,,1,1,1,202401,1,1,");
  Compared place;
  const compare::Comparison comparison = CompareFiles(BaseDistrict(), news, place);
  const auto dir = place.newDir.Path();
  compare::WriteComparisonReport(place.newDir.Name("r.csv"), comparison);
  compare::WriteComparisonReport(place.newDir.Name("r.json"), comparison);
  compare::WriteComparisonReport(place.newDir.Name("r.html"), comparison);
  const std::vector<std::string> csv = testing::ReadLinesUtf8(dir / "r.csv");
  // One header line, then one line for every change: finding rows count as well.
  ASSERT_EQ(csv.size(), comparison.changes.size() + 1);
  EXPECT_EQ(
      csv[0],
      "\"番号\",\"変更種別\",\"対象\",\"大字コード\",\"小字コード\",\"地番\",\"筆界点名称\",\"項目\",\"旧\",\"新\","
      "\"ファイル\",\"旧の行\",\"新の行\",\"X座標\",\"Y座標\",\"内容\"");
  // P9 is the seventh line of D.pnt on both sides, so the old and the new row are both 7.
  EXPECT_EQ(csv[1], "1,\"名称の変更\",\"筆界点\",\"\",\"\",\"\",\"" + hostile +
                        "\",\"筆界点名称\",\"P9\",\"" + hostile + "\",\"D.pnt\",7,7,50.000,50.000,\"\"");
  const std::string html = testing::ReadFile(dir / "r.html");
  EXPECT_EQ(html.find("alert(1)</script>"), std::string::npos);
  EXPECT_EQ(html.find("<script>alert"), std::string::npos);
  const std::string json = testing::ReadFile(dir / "r.json");
  EXPECT_NE(json.find("\"kind\": \"renamed\""), std::string::npos) << json;
  // The JSON "changes" total must equal dataChanges, not the number of rows in the list.
  EXPECT_NE(json.find("\"changes\": " + std::to_string(comparison.dataChanges) + ","), std::string::npos)
      << json;
}

// The table below gives the command line's exit statuses: 0 when there is no change, 4 when
// changes are listed, 1 when a file or a district stops the run, and 2 when the arguments are
// wrong.
TEST(Compare, ExitStatusesOfTheCommandLine) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.Path() / "old");
  std::filesystem::create_directory(dir.Path() / "new");
  std::filesystem::create_directory(dir.Path() / "other");
  Files news = BaseDistrict(), other = BaseDistrict();
  Replace(news, ".pnt", "P9,50.000,50.000,,1,1,1,202401,1,1,", "P9,51.000,50.000,,1,1,1,202401,1,1,");
  // Unlike the first four fields of the other headers, this one differs in both the first and the
  // third field, so it counts as another district.
  other[".hed"] = {"999,別の町,9,,作成者,202401,別の地区,100,2,V1"};
  for (const auto& [folder, files] :
       {std::pair{"old", BaseDistrict()}, std::pair{"new", news}, std::pair{"other", other}}) {
    for (const auto& [extension, lines] : files)
      testing::WriteFile(dir.Path() / folder / ("D" + extension), testing::CrLfLines(lines));
  }
  // The runs use this folder as their working directory, so relative paths such as old/D.hed and
  // r.csv resolve inside it.
  const std::string where = testing::Utf8Name(dir.Path());
  struct Run {
    const char* arguments;
    int status;
    const char* says;  // in standard output or error
  };
  // An empty `says` always matches, so the --quiet runs check only the status and, further down,
  // that the report file exists.
  const Run runs[] = {
      {"--compare old/D.hed old/D.hed", 0, "変更: 0 件"},
      {"--compare old/D.hed new/D.hed", 4, "移動 筆界点 P9"},
      {"--compare old/D.hed new/D.hed --report r.csv --quiet", 4, ""},
      {"--compare old/D.hed new/D.hed --report r.xlsx --quiet", 4, ""},
      {"--compare old/D.hed missing/D.hed", 1, "missing"},
      {"--compare old/D.hed other/D.hed", 1, "--force を付けてください"},
      {"--compare old/D.hed other/D.hed --force", 4, "市区町村コード: 123 → 999"},
      {"--compare old/D.hed", 2, "OLD.hed と NEW.hed が要ります"},
      {"--compare old/D.hed new/D.hed --report r.txt", 2, "--report のファイル名"},
      {"--requested r.csv old/D.hed w", 2, "--requested は --compare と使います"},
      {"--compare --check old/D.hed new/D.hed", 2, "一緒に使えません"},
  };
  for (const Run& run : runs) {
    const testing::ProcessResult result = testing::RunConverter(run.arguments, where);
    EXPECT_EQ(result.exitStatus, run.status) << run.arguments << "\n" << result.out << result.err;
    EXPECT_NE((result.out + result.err).find(run.says), std::string::npos) << run.arguments << "\n"
                                                                           << result.out << result.err;
  }
  // The reports of the two --quiet runs are written to the working folder; the r.txt run stops
  // with status 2.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "r.csv"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "r.xlsx"));
}

}  // namespace
}  // namespace velmaran

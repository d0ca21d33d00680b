// The check as an acceptance tool: each change to a district without faults
// gives exactly the finding an inspector expects (item, severity, file,
// line, parcel key, point) and the exit status of `--check` that follows
// from it (1 when there is an error). One table per group of items.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "check/area_tolerance.h"
#include "check/check_data_set.h"
#include "check/check_items.h"
#include "check/text_encoding.h"
#include "test_support/fault_district.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran::check {
namespace {

using testing::FaultDistrict;

// One row of an acceptance table: a change made to a fresh FaultDistrict and the single finding it
// must give. ExpectFindings accepts a finding only when its code, severity, file, line, parcel key
// and point all agree with the row. Any other finding must have its code in besides, or the row
// fails.
struct Case {
  const char* change;
  // Makes the change; gives the line the finding points at (0 for none).
  std::function<int64_t(FaultDistrict&)> apply;
  // The finding's file as the check names it, such as "D.atr", because Check writes every district
  // under the stem "D".
  const char* file;
  const char* code;
  const char* key;    // "1,2,3" or empty
  const char* point;  // UTF-8, or empty
  Severity severity;
  // Compared with result.errors > 0, so it reflects every finding of the change and not just the
  // expected one. A row can expect a warning with status 1 when its besides findings hold an
  // error.
  int exitStatus;
  // Codes of findings the change gives besides the expected one.
  std::vector<std::string> besides = {};
  // Changes the written files' bytes, where the district's lines cannot say it.
  std::function<void(const std::filesystem::path& folder)> rewrite = {};
};

// Joins oaza, koaza and lot with commas and converts the result from code page 932 to UTF-8, so it
// compares with the table's keys such as "1,1,2". A finding without a parcel gives "", which
// matches rows whose key is empty.
std::string KeyOf(const Finding& finding) {
  if (!finding.parcel) return "";
  return toolkit::Cp932ToUtf8Lossy(finding.parcel->oaza + "," + finding.parcel->koaza + "," +
                                   finding.parcel->lot);
}

// One line per finding for failure messages: code, severity, file:line, [key], <point> and
// message, each converted to UTF-8 so that stray bytes still print.
std::string Describe(const Finding& finding) {
  return std::string(finding.code) + " " + std::string(SeverityName(finding.severity)) + " " + finding.file +
         ":" + std::to_string(finding.line) + " [" + KeyOf(finding) + "] <" +
         toolkit::Cp932ToUtf8Lossy(finding.pointName) + "> " +
         toolkit::Cp932ToUtf8Lossy(finding.message.Bytes());
}

// Writes the district into a new temporary folder, then runs CheckDataSet on the "D" name inside
// it.
CheckResult Check(const FaultDistrict& district, const CheckOptions& options = {},
                  const std::function<void(const std::filesystem::path&)>& rewrite = {}) {
  testing::TempDir dir;
  district.Write(dir.Path(), "D");
  // Runs after Write so it can change the bytes on disk. This covers what the district's lines
  // cannot say, such as an empty file or a file saved as UTF-8.
  if (rewrite) rewrite(dir.Path());
  return CheckDataSet(dir.Name("D"), options);
}

void ExpectFindings(const Case& c) {
  SCOPED_TRACE(c.change);
  FaultDistrict district;
  // The line the expected finding must carry; 0 stands for a finding with no line.
  const int64_t line = c.apply(district);
  const CheckResult result = Check(district, {}, c.rewrite);
  // Counts every match instead of stopping at the first, so a finding reported twice fails the
  // EXPECT_EQ below.
  int matched = 0;
  for (const Finding& finding : result.findings) {
    if (finding.code == c.code && finding.severity == c.severity && finding.file == c.file &&
        finding.line == line && KeyOf(finding) == c.key &&
        toolkit::Cp932ToUtf8Lossy(finding.pointName) == c.point) {
      ++matched;
    } else if (std::find(c.besides.begin(), c.besides.end(), finding.code) == c.besides.end()) {
      ADD_FAILURE() << "unexpected: " << Describe(finding);
    }
  }
  EXPECT_EQ(matched, 1) << c.code << " " << c.file << ":" << line;
  // Mirrors `--check`: status 1 exactly when the check counted an error, whichever finding it came
  // from.
  EXPECT_EQ(result.errors > 0 ? 1 : 0, c.exitStatus);
}

// Each row of a table on a fresh district.
void ExpectEach(std::initializer_list<Case> cases) {
  // ExpectFindings builds its own FaultDistrict, so no row sees another row's change.
  for (const Case& c : cases) ExpectFindings(c);
}

const std::vector<std::string> kCell12 = FaultDistrict::CellKey(0, 1);  // 田, 1,1,2
const std::vector<std::string> kCell11 = FaultDistrict::CellKey(0, 0);  // 宅地, 1,1,1

// The 地積 of cell 1,1,2 (a 田 of about 300 ㎡) changed by whole square metres.
int64_t ShiftRiceFieldArea(FaultDistrict& d, int squareMetres) {
  // std::stoi stops at the decimal point, so the fraction is dropped before the shift. For an area
  // text of "300.4", the field becomes "301" for a shift of 1.
  d.SetParcelField(kCell12, 12,
                   std::to_string(std::stoi(d.AreaOf({"P01", "P02", "P12", "P11"}, 1)) + squareMetres));
  // The parcel's line in D.atr, where the area-mismatch finding points.
  return d.ParcelLine(kCell12);
}

// The 地積 of a 宅地 cell written 0.01 ㎡ above its area cut, as rounding up would write it.
void AddCent(FaultDistrict& d, int row, int column) {
  // The cell's four grid corners in ring order: (row, column), (row, column+1), (row+1, column+1),
  // (row+1, column).
  const std::string area =
      d.AreaOf({FaultDistrict::GridName(row, column), FaultDistrict::GridName(row, column + 1),
                FaultDistrict::GridName(row + 1, column + 1), FaultDistrict::GridName(row + 1, column)},
               3);
  const size_t point = area.find('.');
  // Reads the text as hundredths and adds one. For "123.45", cents is 12300 + 45 + 1 = 12346,
  // which is written back as "123.46".
  const int64_t cents = std::stoll(area.substr(0, point)) * 100 + std::stoll(area.substr(point + 1)) + 1;
  // Pads a single digit, so 5 hundredths become ".05" rather than ".5".
  const std::string fraction = std::to_string(cents % 100);
  d.SetParcelField(FaultDistrict::CellKey(row, column), 12,
                   std::to_string(cents / 100) + "." + (fraction.size() < 2 ? "0" : "") + fraction);
}

// FirstNonCp932Byte returns the index of the first byte that neither starts nor completes a
// Shift-JIS character, or npos if there is none. A lead byte with a bad trail or no trail is
// reported at the lead's own index. For "あ" in UTF-8, E3 and 81 pair as lead and trail, leaving 82
// alone at index 2.
TEST(TextEncodingTest, FindsTheFirstByteThatIsNoShiftJisText) {
  struct Case {
    std::string bytes;
    size_t expected;
  };
  const size_t none = std::string_view::npos;
  const Case cases[] = {
      {"", none},
      {"P1,-35000.000,-5000.000,10.00,1,2,3,202104,2,2,", none},
      {toolkit::Sjis("1,1,本町,宮前,1") + ",", none},
      {"\xB1\xB2\xDF", none},     // half-width kana
      {"1234567\x96\x7B", none},  // a character across the eighth byte
      {"12345678\x80", 8},        // no character starts with 0x80, nor 0xA0, nor 0xFD
      {"abc\xA0", 3},
      {"abcdefghijk\xFD\x40", 11},
      {"abcdefg\x81", 7},        // a lead byte at the end
      {"\x81\x7F", 0},           // 0x7F is no trail byte
      {"\x81\x40\x81\x39x", 2},  // nor is a digit
      {"\xE3\x81\x82", 2},       // "あ" in UTF-8: its last byte a lead byte alone
  };
  // The bytes are shown converted lossily, so a failing case still prints readably.
  for (const Case& c : cases)
    EXPECT_EQ(FirstNonCp932Byte(c.bytes), c.expected) << toolkit::Cp932ToUtf8Lossy(c.bytes);
}

// AreaToleranceMicro takes a precision class and an area in millionths of a square metre, and
// gives the tolerance in millionths. Classes 1 to 6 have one; 0, 7, -1 and 255 give no value.
TEST(AreaToleranceTest, IsTheToleranceOfTheLawForEachClass) {
  struct Row {
    int32_t precisionClass;
    int64_t squareMetres;
    int64_t micro;  // (a + b·F^¼)·√F, cut to millionths
  };
  const Row rows[] = {
      {1, 100, 344'868},     {2, 100, 816'227},  {3, 300, 3'173'737},
      {4, 1000, 10'275'395}, {5, 50, 3'083'978}, {6, 10'000, 190'000'000},
  };
  for (const Row& row : rows) {
    // Widened before multiplying, so 10'000 ㎡ becomes 10^10 millionths in Wide instead of
    // overflowing an int64_t intermediate.
    const auto tolerance =
        AreaToleranceMicro(row.precisionClass, static_cast<Wide>(row.squareMetres) * 1'000'000);
    ASSERT_TRUE(tolerance.has_value()) << row.precisionClass;
    EXPECT_EQ(static_cast<int64_t>(*tolerance), row.micro) << row.precisionClass << " " << row.squareMetres;
  }
  for (int32_t noClass : {0, 7, -1, 255}) EXPECT_FALSE(AreaToleranceMicro(noClass, 100'000'000).has_value());
}

// JudgeArea decides whether a parcel's registered area is reported and at what severity. The rows
// show the rules by method. Methods 2 and 0 make any difference an error. Method 1 makes a
// difference within the class tolerance an info and one beyond it an error. Method 1 without a
// class gives a warning. A registered value that is not exact is reported even when it equals the
// computed area.
TEST(AreaToleranceTest, JudgesByMethodAndClass) {
  struct Row {
    const char* what;
    int32_t method;
    int32_t precisionClass;
    int64_t registered;  // millionths
    bool exact;
    bool report;
    Severity severity;
  };
  // At 300 ㎡ the class 3 tolerance is the 3'173'737 of the table above, which sets the "right on"
  // and "a millionth beyond" rows.
  constexpr int64_t kComputed = 300'000'000;  // 300 ㎡; 甲三 allows 3.17 ㎡
  const Row rows[] = {
      {"numeric, equal", 2, 3, kComputed, true, false, Severity::Error},
      {"numeric, digits below a millionth", 2, 3, kComputed, false, true, Severity::Error},
      {"numeric, 1 ㎡ more", 2, 3, kComputed + 1'000'000, true, true, Severity::Error},
      {"no method named, 1 ㎡ more", 0, 3, kComputed + 1'000'000, true, true, Severity::Error},
      {"図解法, equal", 1, 3, kComputed, true, false, Severity::Error},
      {"図解法, 3 ㎡ less: within", 1, 3, kComputed - 3'000'000, true, true, Severity::Info},
      {"図解法, right on the tolerance", 1, 3, kComputed + 3'173'737, true, true, Severity::Info},
      {"図解法, a millionth beyond it", 1, 3, kComputed + 3'173'738, true, true, Severity::Error},
      {"正射写真図法 甲一, 1 ㎡ more: beyond", 4, 1, kComputed + 1'000'000, true, true, Severity::Error},
      {"航測併用法I 乙三, 18 ㎡ more: within (18.75)", 5, 6, kComputed + 18'000'000, true, true,
       Severity::Info},
      {"図解法 without a class", 1, 0, kComputed + 1'000'000, true, true, Severity::Warning},
  };
  for (const Row& row : rows) {
    AreaFacts facts;
    facts.mappingMethod = row.method;
    facts.precisionClass = row.precisionClass;
    facts.registeredMicro = row.registered;
    facts.registeredExact = row.exact;
    // Computed and figure areas are equal, so only the registered area differs from row to row.
    facts.computedMicro = kComputed;
    facts.figureMicro = kComputed;
    const AreaVerdict verdict = JudgeArea(facts);
    EXPECT_EQ(verdict.report, row.report) << row.what;
    // Severity means something only when the verdict is reported, so it is checked only then.
    if (row.report) {
      EXPECT_EQ(verdict.severity, row.severity) << row.what;
    }
  }
}

// CommonAreaDifference finds the difference a strict majority of mismatches share. Three of five
// suffice; two of four do not, and two alike out of two are too few. roundedInsteadOfCut is
// expected true when the shared difference is +10'000 or +1'000'000, and false when it is -20'000.
TEST(AreaToleranceTest, FindsTheDifferenceMostMismatchesShare) {
  const AreaDifference cent{10'000, true};
  const AreaDifference other{-20'000, true};
  const AreaDifference metre{1'000'000, false};
  struct Row {
    std::vector<AreaDifference> differences;
    bool found;
    bool rounded;
  };
  const Row rows[] = {
      {{cent, cent, cent}, true, true},
      {{cent, other, cent, metre, cent}, true, true},
      {{other, other, other, cent}, true, false},
      {{metre, metre, metre}, true, true},
      {{cent, other, cent, metre}, false, false},  // half is not most
      {{cent, cent}, false, false},                // too few to be a habit
  };
  for (const Row& row : rows) {
    const auto pattern = CommonAreaDifference(row.differences);
    ASSERT_EQ(pattern.has_value(), row.found) << row.differences.size();
    if (pattern) {
      EXPECT_EQ(pattern->roundedInsteadOfCut, row.rounded);
    }
  }
}

// Parcel states come from field 8, and the row names give the values: "2" is 現地確認不能, "8" is 不存在,
// "7" is 減失. A parcel without a figure is an info in the first two states and an error as a plain
// 筆. A 減失 parcel that keeps a figure is a warning.
TEST(CheckAcceptanceTest, ParcelStatesAndAreas) {
  ExpectEach({
      {"a parcel 現地確認不能 without a figure",
       [](FaultDistrict& d) {
         // AddParcel returns the new record's line in D.atr, which is where the finding points.
         const int64_t line = d.AddParcel({"1", "9", "90"}, "1", "100", {"S-1"});
         d.SetParcelField({"1", "9", "90"}, 8, "2");
         return line;
       },
       "D.atr", "attributes-without-figure", "1,9,90", "", Severity::Info, 0},
      {"a parcel 不存在 without a figure",
       [](FaultDistrict& d) {
         const int64_t line = d.AddParcel({"1", "9", "90"}, "1", "", {"S-1"});
         d.SetParcelField({"1", "9", "90"}, 8, "8");
         return line;
       },
       "D.atr", "attributes-without-figure", "1,9,90", "", Severity::Info, 0},
      {"a parcel 筆 without a figure",
       [](FaultDistrict& d) {
         return d.AddParcel({"1", "9", "90"}, "1", "100", {"S-1"});
       },
       "D.atr", "attributes-without-figure", "1,9,90", "", Severity::Error, 1},
      {"a parcel 減失 with a figure",
       [](FaultDistrict& d) {
         d.SetParcelField(kCell12, 8, "7");
         return d.ParcelLine(kCell12);
       },
       "D.atr", "parcel-state", "1,1,2", "", Severity::Warning, 0},
      {"a 筆 with an empty 地積",
       [](FaultDistrict& d) {
         d.SetParcelField(kCell12, 12, "");
         return d.ParcelLine(kCell12);
       },
       "D.atr", "empty-area", "1,1,2", "", Severity::Error, 1},
      {"a 筆 with a 地積 of zero",
       [](FaultDistrict& d) {
         // A zero 地積 also disagrees with the figure's area, hence the area-mismatch allowed
         // besides it.
         d.SetParcelField(kCell12, 12, "0.00");
         return d.ParcelLine(kCell12);
       },
       "D.atr",
       "empty-area",
       "1,1,2",
       "",
       Severity::Error,
       1,
       {"area-mismatch"}},
      {"数値法, 1 ㎡ more", [](FaultDistrict& d) { return ShiftRiceFieldArea(d, 1); }, "D.atr",
       "area-mismatch", "1,1,2", "", Severity::Error, 1},
      {"図解法 甲三, 1 ㎡ more: within the tolerance",
       [](FaultDistrict& d) {
         // Field 7 set to "1" makes the cell 図解法, as the row names say, so the tolerance of its
         // 精度区分 applies.
         d.SetParcelField(kCell12, 7, "1");
         return ShiftRiceFieldArea(d, 1);
       },
       "D.atr", "area-mismatch", "1,1,2", "", Severity::Info, 0},
      {"図解法 甲三, 5 ㎡ more: beyond it",
       [](FaultDistrict& d) {
         d.SetParcelField(kCell12, 7, "1");
         return ShiftRiceFieldArea(d, 5);
       },
       "D.atr", "area-mismatch", "1,1,2", "", Severity::Error, 1},
      {"図解法 without a 精度区分",
       [](FaultDistrict& d) {
         d.SetParcelField(kCell12, 7, "1");
         // Emptying field 6 leaves no 精度区分, so no tolerance can be found and the mismatch drops to
         // a warning.
         d.SetParcelField(kCell12, 6, "");
         return ShiftRiceFieldArea(d, 1);
       },
       "D.atr", "area-mismatch", "1,1,2", "", Severity::Warning, 0},
      {"three 宅地 rounded instead of cut",
       [](FaultDistrict& d) {
         // Cells (0,0), (0,2) and (1,1) each get 0.01 ㎡ too much. Their area-mismatch findings are
         // allowed besides, and they set the exit status to 1.
         for (const auto& [row, column] : {std::pair{0, 0}, std::pair{0, 2}, std::pair{1, 1}})
           AddCent(d, row, column);
         // The pattern concerns the district as a whole, so its finding has no line.
         return int64_t{0};
       },
       "D.atr",
       "area-pattern",
       "",
       "",
       Severity::Warning,
       1,
       {"area-mismatch"}},
  });
}

TEST(CheckAcceptanceTest, CompletenessHeaderAndEncoding) {
  // Makes a change that empties one file's lines; the missing-file finding carries no line.
  const auto without = [](const char* extension) {
    return [extension](FaultDistrict& d) {
      d.Lines(extension).clear();  // a file without lines is not written
      return int64_t{0};
    };
  };
  const auto header = [](size_t field, const char* value) {
    return [field, value](FaultDistrict& d) {
      d.Lines(".hed")[0] = [&] {
        std::string line = "132999,見本市,9,,見本測量株式会社,202304,見本地区,0.12,2,Ver2.0";
        std::vector<std::string> fields;
        size_t start = 0;
        // Keeps empty fields: each comma ends one, even ",,". The text after the last comma is
        // pushed separately below.
        for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
          fields.push_back(line.substr(start, comma - start));
        fields.push_back(line.substr(start));
        fields[field - 1] = value;
        std::string joined;
        for (size_t i = 0; i < fields.size(); ++i) joined += (i > 0 ? "," : "") + fields[i];
        return joined;
      }();
      return int64_t{1};
    };
  };
  ExpectEach({
      {"no .pnt: one finding, not one per vertex", without(".pnt"), "D.pnt", "missing-file", "", "",
       Severity::Error, 1},
      {"no .atr", without(".atr"), "D.atr", "missing-file", "", "", Severity::Error, 1},
      {"an empty .atr",
       [](FaultDistrict&) { return int64_t{0}; },
       "D.atr",
       "missing-file",
       "",
       "",
       Severity::Error,
       1,
       {},
       [](const std::filesystem::path& folder) { testing::WriteFile(folder / "D.atr", ""); }},
      {"no .pol", without(".pol"), "D.pol", "missing-file", "", "", Severity::Error, 1, {"unused-point"}},
      {"no .map", without(".map"), "D.map", "missing-file", "", "", Severity::Warning, 0},
      {"no .tcp", without(".tcp"), "D.tcp", "missing-file", "", "", Severity::Warning, 0},
      {"no .cos", without(".cos"), "D.cos", "missing-file", "", "", Severity::Info, 0},
      {"no .lin", without(".lin"), "D.lin", "missing-file", "", "", Severity::Info, 0, {"unused-point"}},
      {"a header without a record",
       [](FaultDistrict& d) {
         // One empty line, so the header file exists but holds no record.
         d.Lines(".hed") = {""};
         return int64_t{0};
       },
       "D.hed", "header-field", "", "", Severity::Error, 1},
      {"市区町村コード no code", header(1, "ABC"), "D.hed", "header-field", "", "", Severity::Error, 1},
      {"市区町村コード empty", header(1, ""), "D.hed", "header-field", "", "", Severity::Error, 1},
      {"座標系 20", header(3, "20"), "D.hed", "header-field", "", "", Severity::Error, 1},
      {"座標系 0: no place on the earth", header(3, "0"), "D.hed", "header-field", "", "", Severity::Warning,
       0},
      {"作成年月 empty", header(6, ""), "D.hed", "header-field", "", "", Severity::Error, 1},
      {"測地成果 3", header(9, "3"), "D.hed", "header-field", "", "", Severity::Error, 1},
      {"an .atr saved as UTF-8: one finding for the file",
       [](FaultDistrict&) { return int64_t{1}; },
       "D.atr",
       "encoding",
       "",
       "",
       Severity::Error,
       1,
       {},
       [](const std::filesystem::path& folder) {
         const std::string cp932 = testing::ReadFile(folder / "D.atr");
         testing::WriteFile(folder / "D.atr", toolkit::Cp932ToUtf8Lossy(cp932));
       }},
      {"a byte no character starts with",
       [](FaultDistrict& d) { return d.ParcelLine(kCell12); },
       "D.atr",
       "encoding",
       "",
       "",
       Severity::Error,
       1,
       {},
       [](const std::filesystem::path& folder) {
         std::string bytes = testing::ReadFile(folder / "D.atr");
         // Searches from the first record that begins "1,1," after a line end, then overwrites the
         // first byte of the owner's 山田 with 0xFF. The row expects kCell12's line and an empty
         // key.
         const size_t owner = bytes.find(toolkit::Sjis("山田"), bytes.find("\r\n1,1,") + 1);
         bytes[owner] = static_cast<char>(0xFF);
         testing::WriteFile(folder / "D.atr", bytes);
       }},
  });
}

TEST(CheckAcceptanceTest, ReferencesBetweenFiles) {
  ExpectEach({
      {"図根点等の兼用 naming no control point",
       [](FaultDistrict& d) {
         d.Lines(".pnt")[0] += "T9";
         return int64_t{1};
       },
       "D.pnt", "control-point-reference", "", "P00", Severity::Warning, 0},
      {"図根点等の兼用 naming a control point elsewhere",
       [](FaultDistrict& d) {
         d.Lines(".pnt")[0] += "T1";
         return int64_t{1};
       },
       "D.pnt", "control-point-reference", "", "P00", Severity::Warning, 0},
      {"one 大字コード, two 大字名",
       [](FaultDistrict& d) {
         d.SetParcelField(kCell12, 3, "新町");
         return d.ParcelLine(kCell12);
       },
       "D.atr", "name-mismatch", "1,1,2", "", Severity::Warning, 0},
      {"one 小字コード, two 小字名",
       [](FaultDistrict& d) {
         d.SetParcelField(kCell12, 4, "宮後");
         return d.ParcelLine(kCell12);
       },
       "D.atr", "name-mismatch", "1,1,2", "", Severity::Warning, 0},
      {"surveyed after the header was made",
       [](FaultDistrict& d) {
         d.SetParcelField(kCell12, 9, "202405");
         d.SetParcelField(kCell12, 10, "202406");
         return d.ParcelLine(kCell12);
       },
       "D.atr", "date-order", "1,1,2", "", Severity::Warning, 0},
      {"mapped before surveyed",
       [](FaultDistrict& d) {
         d.SetParcelField(kCell12, 10, "202101");
         return d.ParcelLine(kCell12);
       },
       "D.atr", "date-order", "1,1,2", "", Severity::Warning, 0},
      {"a constituent of an undetermined parcel with a figure of its own",
       [](FaultDistrict& d) {
         // A 10 m square C1 to C4, 150 m east and 100 m north of the grid's base, in thousandths.
         // It gives 1,3,4-a a figure of its own. The figure has no attributes, hence
         // figure-without-attributes besides.
         std::vector<std::string> ring;
         const int corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
         for (int i = 0; i < 4; ++i) {
           ring.push_back("C" + std::to_string(i + 1));
           d.AddPoint(ring.back(), {FaultDistrict::kEast + 150'000 + corners[i][0] * 1000,
                                    FaultDistrict::kNorth + 100'000 + corners[i][1] * 1000});
         }
         d.AddFigure({"1", "3", "4-a"}, ring);
         return int64_t{2};  // the first constituent of the .und file
       },
       "D.und",
       "undetermined-constituent",
       "1,3,4-a",
       "",
       Severity::Warning,
       1,
       {"figure-without-attributes"}},
  });
}

// A place this many thousandths east and north of a grid point.
FaultDistrict::Place Beside(const FaultDistrict& d, const std::string& name, int64_t east, int64_t north) {
  // Offsets are in thousandths of a metre: (-300, -300) is 30 cm west and 30 cm south of the
  // point.
  const FaultDistrict::Place place = d.PlaceOf(name);
  return {place.x + east, place.y + north};
}

// A square parcel of its own, 10 m wide, `east` and `north` metres from the grid's corner.
int64_t AddSquareParcel(FaultDistrict& d, const std::vector<std::string>& key, int east, int north,
                        const std::string& mapNumber) {
  // The corners are named from the lot, as in "80-1" to "80-4", so two such parcels never share
  // points. The return value is the parcel's .atr line, and the record carries the given map
  // number.
  std::vector<std::string> ring;
  const int corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i) {
    ring.push_back(key[2] + "-" + std::to_string(i + 1));
    d.AddPoint(ring.back(), {FaultDistrict::kEast + (east + corners[i][0]) * 1000,
                             FaultDistrict::kNorth + (north + corners[i][1]) * 1000});
  }
  d.AddFigure(key, ring);
  return d.AddParcel(key, "1", "100", {mapNumber});
}

TEST(CheckAcceptanceTest, TheParcelsAsOneNetwork) {
  ExpectEach({
      {"a corner of one parcel 30 cm away from its neighbours' point",
       [](FaultDistrict& d) {
         // G lies 30 cm west and south of P11 and takes its place in cell 1,1's ring. The 地積 is
         // recomputed from the new ring, so no area-mismatch joins the gap finding.
         d.AddPoint("G", Beside(d, "P11", -300, -300));
         d.SetFigureRing(kCell11, {"P00", "P01", "G", "P10"});
         d.SetParcelField(kCell11, 12, d.AreaOf({"P00", "P01", "G", "P10"}, 3));
         return d.FigureLine(kCell11);
       },
       "D.pol", "gap", "1,1,1", "", Severity::Warning, 0},
      {"a vertex on the neighbour's edge that the neighbour lacks",
       [](FaultDistrict& d) {
         // M lies 1 mm east and 7.503 m north of P01 and is inserted between P11 and P01. That
         // edge is shared with cell 1,1, whose ring does not hold M.
         d.AddPoint("M", Beside(d, "P01", 1, 7'503));
         d.SetFigureRing(kCell12, {"P01", "P02", "P12", "P11", "M"});
         d.SetParcelField(kCell12, 12, d.AreaOf({"P01", "P02", "P12", "P11", "M"}, 1));
         return d.FigureLine(kCell12);
       },
       "D.pol", "vertex-on-edge", "1,1,2", "", Severity::Warning, 0},
      {"an edge of 5 mm on the district's boundary",
       [](FaultDistrict& d) {
         // S lies 5 mm east of P01, so the edge P01–S is 5 mm long. The same 5 mm also gives the
         // near-point finding allowed besides.
         d.AddPoint("S", Beside(d, "P01", 5, 0));
         d.SetFigureRing(kCell12, {"P01", "S", "P02", "P12", "P11"});
         d.SetParcelField(kCell12, 12, d.AreaOf({"P01", "S", "P02", "P12", "P11"}, 1));
         return d.FigureLine(kCell12);
       },
       "D.pol",
       "short-edge",
       "1,1,2",
       "",
       Severity::Warning,
       0,
       {"near-point"}},
      {"a second name 5 cm from a boundary point",
       [](FaultDistrict& d) {
         // 30 mm east and 40 mm north is 50 mm from P00 (3, 4, 5). N is in no figure, hence
         // unused-point.
         d.AddPoint("N", Beside(d, "P00", 30, 40));
         return int64_t{1};
       },
       "D.pnt",
       "near-point",
       "",
       "P00",
       Severity::Warning,
       0,
       {"unused-point"}},
      {"a parcel 300 m north of every sheet",
       [](FaultDistrict& d) {
         AddSquareParcel(d, {"1", "9", "80"}, 0, 450, "S-1");
         return static_cast<int64_t>(d.Lines(".pol").size()) - 5;
       },
       "D.pol", "outside-sheets", "1,9,80", "", Severity::Warning, 0},
      {"a parcel 300 m north, over nine small sheets that hold none of its corners",
       [](FaultDistrict& d) {
         // More sheets than are weighed one by one: each corner asks the index of sheets.
         for (int i = 0; i < 9; ++i) {
           // Sheet i spans 451+i to 451.5+i m on the south side and 1+0.5i to 1.4+0.5i m on the
           // west side, beyond the grid's base. All nine lie inside the parcel's square (0–10 m
           // east, 450–460 m north), so none holds one of its corners.
           const int64_t south = FaultDistrict::kNorth + 451'000 + i * 1'000;
           const int64_t west = FaultDistrict::kEast + 1'000 + i * 500;
           const auto at = [](int64_t milli) { return FaultDistrict::Metres(milli); };
           d.Add(".map", "T-" + std::to_string(i) + ",500," + at(south) + "," + at(west) + "," +
                             at(south + 500) + "," + at(west) + "," + at(south + 500) + "," + at(west + 400) +
                             "," + at(south) + "," + at(west + 400) +
                             ",見本市,1,1,202104,202110,,,,,,,,,,,,,,");
         }
         AddSquareParcel(d, {"1", "9", "80"}, 0, 450, "S-1");
         return static_cast<int64_t>(d.Lines(".pol").size()) - 5;
       },
       "D.pol", "outside-sheets", "1,9,80", "", Severity::Warning, 0},
      {"a parcel whose map number names another sheet than it lies in",
       [](FaultDistrict& d) {
         d.Add(".map",
               "S-2,500,-30000.000,-5000.000,-29000.000,-5000.000,-29000.000,-4000.000,-30000.000,-4000.000,"
               "見本市,1,1,202104,202110,,,,,,,,,,,,,,");
         // The parcel's map number names S-2 while the check places it elsewhere. The info points
         // at the .atr line returned here.
         const int64_t line = AddSquareParcel(d, {"1", "9", "81"}, 0, 100, "S-2");
         return line;
       },
       "D.atr", "sheet-mismatch", "1,9,81", "", Severity::Info, 0},
  });
}

// A gap counted beyond the list keeps the severity of its size: a small
// one (a corner 30 cm off) a 警告, a large one (a figure left out) a 情報.
TEST(CheckAcceptanceTest, GapsBeyondTheListAreCountedAtTheirSeverity) {
  // Two gaps of different sizes. A corner 30 cm off gives the warning, and cell (1,2)'s figure
  // broken with "NOPE,1" below leaves an area uncovered, which gives the info.
  FaultDistrict d;
  d.AddPoint("G", Beside(d, "P11", -300, -300));
  d.SetFigureRing(kCell11, {"P00", "P01", "G", "P10"});
  d.SetParcelField(kCell11, 12, d.AreaOf({"P00", "P01", "G", "P10"}, 3));
  const std::vector<std::string> cell23 = FaultDistrict::CellKey(1, 2);
  d.Lines(".pol")[static_cast<size_t>(d.FigureLine(cell23) + 1)] = "NOPE,1";
  // Runs with a list limit of 100 and of 0. Totals must count each gap at its severity even when
  // nothing is listed.
  for (const size_t listed : {size_t{100}, size_t{0}}) {
    SCOPED_TRACE(listed);
    CheckOptions options;
    options.maxListedPerItem = listed;
    const CheckResult result = Check(d, options);
    int64_t warnings = 0;
    int64_t infos = 0;
    for (const ItemTotal& total : result.totals) {
      if (total.code != "gap") continue;
      (total.severity == Severity::Warning ? warnings : infos) += total.found;
      // With limit 0 nothing is listed. With 100, every gap found is listed.
      EXPECT_EQ(total.listed, listed == 0 ? 0 : total.found);
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(infos, 1);
  }
}

}  // namespace
}  // namespace velmaran::check

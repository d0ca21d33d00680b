/*
 * Tests the conversion of parcel attribute files. Each parcel line becomes an Atr row, and the
 * map-number lines that follow it become AMap rows. The parcel registry built by converting the
 * layers keeps the parsed codes, areas in thousandths, owner texts and trimmed map numbers. The
 * fixture writes the input file, runs Convert, reads the written tables and looks parcels up by
 * their two codes and lot number. Find and MapNumbers need Convert first, because parcels_ stays
 * null until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "test_support/data_set.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using Lines = std::vector<std::string>;
class AtrLayerTest : public testing::LayerTest {
 protected:
  // A parcel line of 21 fields, empty but for the ones given (numbered from 1).
  static std::string ParcelLine(const std::map<int, std::string>& fields) {
    std::string line;
    for (int field = 1; field <= 21; ++field) {
      if (field > 1) line.push_back(',');
      if (auto it = fields.find(field); it != fields.end()) line += it->second;
    }
    return line;
  }

  // Converts, then converts the layers alone to look into their parcel registry.
  void Convert() {
    DataSet::Convert();
    // Reassigned on every Convert, so a second run in the same test reads that run's registry.
    parcels_ = &ConvertLayers().parcels;
  }

  // A miss records a test failure but returns a default record, so the test goes on.
  registry::ParcelRecord Find(int32_t oaza, int32_t koaza, std::string_view lot) {
    registry::ParcelRecord record;
    int32_t position = 0;
    EXPECT_TRUE(parcels_->FindParcel(oaza, koaza, lot, position, record)) << lot;
    return record;
  }

  // The position FindParcel returns drives the cursor walk through the parcel's map numbers. A
  // parcel that is not found gives an empty list.
  Lines MapNumbers(int32_t oaza, int32_t koaza, std::string_view lot) {
    registry::ParcelRecord record;
    int32_t position = 0;
    Lines numbers;
    if (!parcels_->FindParcel(oaza, koaza, lot, position, record)) return numbers;
    std::string_view number;
    registry::ParcelRegistry::MapNumberCursor cursor;
    for (bool more = parcels_->FirstMapNumber(position, cursor, number); more;
         more = parcels_->NextMapNumber(position, cursor, number)) {
      numbers.emplace_back(number);
    }
    return numbers;
  }

  // The value at a 1-based column of a row whose texts hold no commas.
  static std::string Column(const std::string& row, int column) {
    std::string_view rest = row;
    // Column("a,b,c", 2) skips past the first comma and returns "b".
    for (int skip = 1; skip < column; ++skip) rest.remove_prefix(rest.find(',') + 1);
    return std::string(rest.substr(0, rest.find(',')));
  }

  const registry::ParcelRegistry* parcels_ = nullptr;
};

TEST_F(AtrLayerTest, AParcelLineGivesItsRowItsRecordAndItsMapNumbers) {
  // The first line has 22 fields: its field 21 is "3", so the next three lines are map numbers,
  // and the trailing "x" is not written. The last line is a second parcel whose map-number count
  // is "0".
  Input(".atr", {"007,2,本町,寺下,5-1,2,2,1,200304,2003,3,123.4567,C1,ｶﾅ,山田\"太郎,190-0001,住所,1,31,2,3,x",
                 " 09MH-11 ", "KK,85,1\t", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                 ParcelLine({{1, "8"}, {5, "9"}, {21, "0"}})});
  Convert();
  EXPECT_EQ(Output("Atr.mid"), (Lines{"007,2,\"本町\",\"寺下\",\"5-1\",2,\"甲２\",2,\"数値法\",1,\"筆\","
                                      "\"200304\",\"2003\",3,\"宅地\",123.4567,"
                                      "\"C1\",\"ｶﾅ\",\"山田\"\"太郎\",\"190-0001\",\"住所\",1,31,"
                                      "\"住宅　住宅地\",2,\"地方公共団体\",\"3\"",
                                      "8,,\"\",\"\",\"9\",,\"該当なし\",,\"該当なし\",,\"\",\"\",\"\",,"
                                      "\"不明\",,\"\",\"\",\"\",\"\",\"\",0,,"
                                      "\"地籍調査管理事業以外\",,\"地籍調査管理事業以外\",\"0\""}));
  // Neither table has geometry: each row's object is "none".
  EXPECT_EQ(Objects("Atr"), (Lines{"none", "none"}));
  // AMap: the parsed codes, and each line whole and untrimmed.
  EXPECT_EQ(Output("AMap.mid"), (Lines{"7,2,\"5-1\",\" 09MH-11 \"", "7,2,\"5-1\",\"KK,85,1\t\"",
                                       "7,2,\"5-1\",\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\""}));
  EXPECT_EQ(Objects("AMap"), (Lines{"none", "none", "none"}));

  const registry::ParcelRecord record = Find(7, 2, "5-1");
  EXPECT_EQ(record.precisionCode, 2);
  EXPECT_EQ(record.mappingMethodCode, 2);
  EXPECT_EQ(record.parcelStateCode, 1);
  EXPECT_EQ(record.surveyYearMonth, 10304);
  EXPECT_EQ(record.mappingYearMonth, 10300);
  EXPECT_EQ(record.landCategoryCode, 3);
  // 123.4567 times 1000 is 123456.7, which is stored rounded to 123457.
  EXPECT_EQ(record.areaMilli, 123457);
  // Owner texts are stored in CP932 and keep the single quote mark that the Atr row doubles.
  EXPECT_EQ(parcels_->FetchOwnerText(record.ownerNamePos, record.ownerNameLen), toolkit::Sjis("山田\"太郎"));
  EXPECT_EQ(parcels_->FetchOwnerText(record.ownerKanaPos, record.ownerKanaLen), toolkit::Sjis("ｶﾅ"));
  EXPECT_EQ(parcels_->FetchOwnerText(record.addressPos, record.addressLen), toolkit::Sjis("住所"));
  EXPECT_EQ(parcels_->FetchOwnerText(record.ownerCodePos, record.ownerCodeLen), "C1");
  EXPECT_EQ(parcels_->FetchOwnerText(record.postCodePos, record.postCodeLen), "190-0001");
  EXPECT_EQ(record.coOwnerFlag, 1);
  EXPECT_EQ(record.landUseCode, 31);
  EXPECT_EQ(record.ownershipFormCode, 2);
  EXPECT_EQ(record.mapNumberCount, 3);
  // The registry keeps them trimmed and cut to 19 bytes.
  EXPECT_EQ(MapNumbers(7, 2, "5-1"), (Lines{"09MH-11", "KK,85,1", "ABCDEFGHIJKLMNOPQRS"}));
  // The parcel whose count is 0 has no map numbers.
  EXPECT_EQ(MapNumbers(8, 0, "9"), Lines{});
}

TEST_F(AtrLayerTest, AnEmptyLineIsAParcelWithEveryFieldEmpty) {
  // The empty first line still counts as a parcel. Every field is empty, so it is found under
  // codes 0, 0 and lot "".
  Input(".atr", {"", ParcelLine({{5, "next"}})});
  Convert();
  const std::string emptyRow =
      ",,\"\",\"\",\"\",,\"該当なし\",,\"該当なし\",,\"\",\"\",\"\",,\"不明\",,\"\",\"\",\"\",\"\",\"\",0,,"
      "\"地籍調査管理事業以外\",,\"地籍調査管理事業以外\",\"\"";
  ASSERT_EQ(Output("Atr.mid").size(), 2u);
  EXPECT_EQ(Output("Atr.mid")[0], emptyRow);
  // An empty count reads no map-number lines.
  EXPECT_EQ(Output("AMap.mid"), Lines{});

  const registry::ParcelRecord record = Find(0, 0, "");
  EXPECT_EQ(record.precisionCode + record.mappingMethodCode + record.parcelStateCode +
                record.landCategoryCode + record.coOwnerFlag + record.landUseCode + record.ownershipFormCode,
            0);
  EXPECT_EQ(record.surveyYearMonth, 0);
  EXPECT_EQ(record.mappingYearMonth, 0);
  EXPECT_EQ(record.areaMilli, 0);
  EXPECT_EQ(record.ownerCodeLen + record.ownerKanaLen + record.ownerNameLen + record.postCodeLen +
                record.addressLen,
            0);
  EXPECT_EQ(record.mapNumberCount, 0);
  // The empty parcel and the "next" parcel.
  EXPECT_EQ(parcels_->Count(), 2);
}

TEST_F(AtrLayerTest, MapNumberCountsAndAFileEndingInsideAGroup) {
  struct Case {
    const char* count;  // 地図番号数
    Lines mapNumbers;   // the lines after the parcel line
  };
  // Parcel i has lot i in oaza 1. The counts "", "x", "0" and "-2" read no lines. "2" reads M1 and
  // M2. "3" reads M3, meets the end of the file and warns.
  const Case cases[] = {
      {"", {}},   {"x", {}},           {"0", {}},
      {"-2", {}}, {"2", {"M1", "M2"}}, {"3", {"M3"}},  // the file ends after one of three
  };
  Lines input;
  for (size_t i = 0; i < std::size(cases); ++i) {
    input.push_back(ParcelLine({{1, "1"}, {5, std::to_string(i)}, {21, cases[i].count}}));
    input.insert(input.end(), cases[i].mapNumbers.begin(), cases[i].mapNumbers.end());
  }
  Input(".atr", input);
  Convert();

  const Lines rows = Output("Atr.mid");
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].count);
    // Column 27 keeps the count as its text, quoted.
    EXPECT_EQ(Column(rows[i], 27), "\"" + std::string(cases[i].count) + "\"");
    EXPECT_EQ(MapNumbers(1, 0, std::to_string(i)), cases[i].mapNumbers);
  }
  // The lots "4" and "5" are the cases with counts "2" and "3".
  EXPECT_EQ(Output("AMap.mid"), (Lines{"1,0,\"4\",\"M1\"", "1,0,\"4\",\"M2\"", "1,0,\"5\",\"M3\""}));
  EXPECT_EQ(Objects("AMap").size(), 3u);
  EXPECT_TRUE(
      progress.HasWarning(dir.Name("D.atr") + " はグループの途中で終わっています（足りない行は読みません）"));
}

TEST_F(AtrLayerTest, CodesKeepTheirLowEightBitsAndAreLabelledWhole) {
  struct Case {
    int field;  // 1-based
    const char* text;
    int column;  // of the Atr row: the value written, then the label
    const char* written;
    const char* label;
    uint8_t registry::ParcelRecord::*code;
    uint8_t stored;
  };
  // The registry keeps the low 8 bits: "300" becomes 44, "-1" becomes 255, "258" becomes 2, "287"
  // becomes 31 and "-250" becomes 6. The label comes from the whole value, so "300" gets an empty
  // label and not the label of 44. The co-owner flag is written as the stored byte, so "256" is
  // written as "0".
  const Case cases[] = {
      {18, "1", 22, "1", nullptr, &registry::ParcelRecord::coOwnerFlag, 1},
      {18, "", 22, "0", nullptr, &registry::ParcelRecord::coOwnerFlag, 0},
      {18, "256", 22, "0", nullptr, &registry::ParcelRecord::coOwnerFlag, 0},
      {18, "-1", 22, "255", nullptr, &registry::ParcelRecord::coOwnerFlag, 255},
      {6, "3", 6, "3", "\"甲３\"", &registry::ParcelRecord::precisionCode, 3},
      {6, "300", 6, "300", "\"\"", &registry::ParcelRecord::precisionCode, 44},
      {7, "258", 8, "258", "\"\"", &registry::ParcelRecord::mappingMethodCode, 2},
      {8, "$1", 10, "$1", "\"筆\"", &registry::ParcelRecord::parcelStateCode, 1},
      {8, "$101", 10, "$101", "\"\"", &registry::ParcelRecord::parcelStateCode, 1},
      {11, "257", 14, "257", "\"\"", &registry::ParcelRecord::landCategoryCode, 1},
      {19, "287", 23, "287", "\"\"", &registry::ParcelRecord::landUseCode, 31},
      {20, "-250", 25, "-250", "\"\"", &registry::ParcelRecord::ownershipFormCode, 6},
  };
  Lines input;
  for (size_t i = 0; i < std::size(cases); ++i) {
    input.push_back(ParcelLine({{5, std::to_string(i)}, {cases[i].field, cases[i].text}}));
  }
  Input(".atr", input);
  Convert();
  const Lines rows = Output("Atr.mid");
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::to_string(c.field) + " '" + c.text + "'");
    EXPECT_EQ(Column(rows[i], c.column), c.written);
    if (c.label != nullptr) {
      EXPECT_EQ(Column(rows[i], c.column + 1), c.label);
    }
    // The member pointer picks the case's code out of the record that was found.
    EXPECT_EQ(Find(0, 0, std::to_string(i)).*c.code, c.stored);
  }
}

TEST_F(AtrLayerTest, AreasInThousandthsAlsoBeyondThirtyTwoBits) {
  // "2147483.648" is one past the largest 32-bit integer in thousandths. The negative case rounds
  // away from zero to -3000000001. " 12.5 " is read despite its spaces.
  const std::pair<std::string, int64_t> cases[] = {
      {"123.4567", 123457},
      {"", 0},
      {" 12.5 ", 12500},
      {"1e3", 1000000},
      {"2147483.648", 2147483648},
      {"-3000000.0005", -3000000001},
      {"9000000000000", 9000000000000000},
  };
  Lines input;
  for (size_t i = 0; i < std::size(cases); ++i)
    input.push_back(ParcelLine({{5, std::to_string(i)}, {12, cases[i].first}}));
  Input(".atr", input);
  Convert();
  const Lines rows = Output("Atr.mid");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].first);
    // The Atr row keeps the area text exactly as read.
    EXPECT_EQ(Column(rows[i], 16), cases[i].first);  // as read
    EXPECT_EQ(Find(0, 0, std::to_string(i)).areaMilli, cases[i].second);
  }
}

TEST_F(AtrLayerTest, AnAreaThatIsNoNumberStopsTheRunAndWritesNeitherLayer) {
  for (const char* area : {"abc", "12.5m", "nan", "inf", "1e300", "-1e17"}) {
    SCOPED_TRACE(area);
    Input(".atr", {ParcelLine({{5, "1"}, {12, "1.5"}, {21, "1"}}), "M1", ParcelLine({{5, "2"}, {12, area}})});
    try {
      Convert();
      ADD_FAILURE() << "the run did not stop";
    } catch (const toolkit::RunError& error) {
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()),
                dir.Name("D.atr") + ":3: '" + std::string(area) +
                    "' は浮動小数点数ではありません（DAtr、DAMap は書き込まれていません）");
    }
    // Neither layer of the file is written: no reader finds a part of one.
    for (const char* file : {"Atr.mif", "Atr.mid", "AMap.mif", "AMap.mid"})
      EXPECT_FALSE(Exists(file)) << file;
  }
}

TEST_F(AtrLayerTest, HeadersAndWorkspaceLines) {
  Input(".atr", {});
  Convert();
  const Lines atr = Output("Atr.mif");
  // Four header lines, 27 column lines, "Data" and a final empty line.
  ASSERT_EQ(atr.size(), 4u + 27u + 2u);
  EXPECT_EQ(atr[3], "Columns 27");
  EXPECT_EQ(atr[8], "  地番   CHAR(60)");
  EXPECT_EQ(atr[9], "  精度区分C  Smallint");
  EXPECT_EQ(atr[19], "  地積   Float");
  EXPECT_EQ(atr[25], "  共有者情報の有無 SmallInt");
  EXPECT_EQ(atr[30], "  地図番号数 Integer");
  EXPECT_EQ(Output("AMap.mif"), (Lines{"Version 300", "Charset \"WindowsJapanese\"", "Delimiter \",\"",
                                       "Columns 4", "  大字コード Integer", "  小字コード Integer",
                                       "  地番   CHAR(60)", "  地図番号  CHAR(30)", "Data", ""}));
  // After the header's Import line; no map window without a geometry table.
  const Lines workspace = Workspace();
  // The two Import lines follow the header lines and the Hed layer's Import line.
  ASSERT_EQ(workspace.size(), 6u);
  EXPECT_EQ(workspace[4], "Import \"DAtr.mif\" Type \"MIF\" Into \"DAtr.TAB\" Overwrite");
  EXPECT_EQ(workspace[5], "Import \"DAMap.mif\" Type \"MIF\" Into \"DAMap.TAB\" Overwrite");
}

TEST_F(AtrLayerTest, ARunWithoutTheFileHasNoParcelsOfTheRunBefore) {
  Input(".atr", {ParcelLine({{1, "3"}, {5, "old"}})});
  Convert();
  Find(3, 0, "old");
  // DAtr.mif is removed too, so that the Exists check below tests the second run and not a
  // leftover file.
  std::filesystem::remove(dir.Path() / "D.atr");
  std::filesystem::remove(dir.Path() / "DAtr.mif");
  Convert();
  // The registry holds no parcel from the first run.
  EXPECT_EQ(parcels_->Count(), 0);
  EXPECT_FALSE(Exists("Atr.mif"));
  EXPECT_EQ(Workspace().size(), 4u);  // the header lines and the Hed layer's Import line
}

}  // namespace
}  // namespace velmaran

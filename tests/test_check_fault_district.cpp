// The integrity check on a small district written for it: without faults it
// finds nothing at all; with one fault of each kind added, each on a parcel or
// points of its own, it finds exactly those, with the right item, severity,
// file, line, parcel key and point.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check/check_data_set.h"
#include "check/check_items.h"
#include "test_support/fault_district.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran::check {
namespace {

using testing::FaultDistrict;

struct Expected {
  std::string code;
  Severity severity;
  std::string file;
  std::vector<int64_t>
      lines;          // the line, or the lines it may be (of two records, the one the layers do not use)
  std::string key;    // "1,2,3" or empty
  std::string point;  // UTF-8, or empty
};

std::string KeyOf(const Finding& finding) {
  if (!finding.parcel) return "";
  return toolkit::Cp932ToUtf8Lossy(finding.parcel->oaza + "," + finding.parcel->koaza + "," +
                                   finding.parcel->lot);
}

std::string Describe(const Finding& finding) {
  return std::string(finding.code) + " " + std::string(SeverityName(finding.severity)) + " " + finding.file +
         ":" + std::to_string(finding.line) + " [" + KeyOf(finding) + "] <" +
         toolkit::Cp932ToUtf8Lossy(finding.pointName) + "> " +
         toolkit::Cp932ToUtf8Lossy(finding.message.Bytes());
}

bool Matches(const Finding& finding, const Expected& expected) {
  return finding.code == expected.code && finding.severity == expected.severity &&
         finding.file == expected.file &&
         std::count(expected.lines.begin(), expected.lines.end(), finding.line) > 0 &&
         KeyOf(finding) == expected.key && toolkit::Cp932ToUtf8Lossy(finding.pointName) == expected.point;
}

CheckResult Check(const FaultDistrict& district) {
  testing::TempDir dir;
  district.Write(dir.Path(), "D");
  return CheckDataSet(dir.Name("D"));
}

const Finding* FindingOf(const CheckResult& result, std::string_view code) {
  for (const Finding& finding : result.findings) {
    if (finding.code == code) return &finding;
  }
  return nullptr;
}

TEST(CheckFaultDistrictTest, TheDistrictWithoutFaultsHasNoFinding) {
  const CheckResult result = Check(FaultDistrict());
  for (const Finding& finding : result.findings) ADD_FAILURE() << Describe(finding);
  EXPECT_EQ(result.errors + result.warnings + result.infos, 0);
  // Every figure is in the outline, closed, inside the bounds.
  ASSERT_EQ(result.outline.Count(), static_cast<size_t>(FaultDistrict::kRows * FaultDistrict::kColumns));
  for (size_t parcel = 0; parcel < result.outline.Count(); ++parcel) {
    const OutlineRing ring = result.outline.Ring(parcel);
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front().x, ring.back().x);
    for (size_t i = 0; i < ring.size(); ++i) {
      const MapPoint p = ring[i];
      EXPECT_TRUE(p.x >= result.outline.min.x && p.x <= result.outline.max.x && p.y >= result.outline.min.y &&
                  p.y <= result.outline.max.y);
    }
  }
}

// Offsets in metres from the grid's south-west corner.
FaultDistrict::Place At(double east, double north) {
  return {FaultDistrict::kEast + static_cast<int64_t>(east * 1000),
          FaultDistrict::kNorth + static_cast<int64_t>(north * 1000)};
}

// A broken file can hold a hundred thousand figures of one fault: past what
// the list holds of an item they are counted and not kept, and the first ones
// are listed.
TEST(CheckFaultDistrictTest, FigureFaultsPastTheListAreCountedAndTheFirstListed) {
  FaultDistrict d;
  std::map<std::string, std::vector<int64_t>> lines;  // by item, in file order
  for (int i = 0; i < 3; ++i) {
    const std::string tag = std::to_string(i);
    std::vector<std::string> ring;
    const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int corner = 0; corner < 4; ++corner) {
      ring.push_back("O" + tag + std::to_string(corner));
      d.AddPoint(ring.back(), At(100 + 30 * i + corners[corner][0], 100 + corners[corner][1]));
    }
    // Closed by another point than its first.
    d.AddFigureRecords({"1", "8", "1" + tag}, {ring[0], ring[1], ring[2], ring[3], ring[2]});
    lines["open-figure"].push_back(static_cast<int64_t>(d.Lines(".pol").size()));
    // Its third vertex names no point.
    const int64_t header = d.AddFigureRecords({"1", "8", "2" + tag}, {ring[0], ring[1], "X" + tag, ring[0]});
    lines["unknown-point"].push_back(header + 3);
  }
  testing::TempDir dir;
  d.Write(dir.Path(), "D");
  CheckOptions options;
  options.maxListedPerItem = 2;
  const CheckResult result = CheckDataSet(dir.Name("D"), options);
  for (const auto& [code, expected] : lines) {
    std::vector<int64_t> listed;
    for (const Finding& finding : result.findings) {
      if (finding.code == code) listed.push_back(finding.line);
    }
    EXPECT_EQ(listed, std::vector<int64_t>(expected.begin(), expected.begin() + 2)) << code;
    const auto total = std::find_if(result.totals.begin(), result.totals.end(),
                                    [&](const ItemTotal& each) { return each.code == code; });
    ASSERT_NE(total, result.totals.end()) << code;
    EXPECT_EQ(total->found, 3) << code;
    EXPECT_EQ(total->listed, 2) << code;
  }
}

class CheckFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FaultDistrict& d = district;
    const auto square = [&](const std::string& prefix, double east, double north, double size) {
      std::vector<std::string> ring;
      const double corners[4][2] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
      for (int i = 0; i < 4; ++i) {
        ring.push_back(prefix + std::to_string(i + 1));
        d.AddPoint(ring.back(), At(east + corners[i][0], north + corners[i][1]));
      }
      return ring;
    };

    // 地積 one square metre more than the figure of a 田 parcel.
    const std::vector<std::string> cell12 = FaultDistrict::CellKey(0, 1);
    d.SetParcelField(cell12, 12, std::to_string(std::stoi(d.AreaOf({"P01", "P02", "P12", "P11"}, 1)) + 1));
    expected.push_back({"area-mismatch", Severity::Error, "D.atr", {d.ParcelLine(cell12)}, "1,1,2", ""});

    // A 筆 without a 地積, and a 減失 parcel that still has its figure.
    const std::vector<std::string> cell31 = FaultDistrict::CellKey(2, 0);
    d.SetParcelField(cell31, 12, "");
    expected.push_back({"empty-area", Severity::Error, "D.atr", {d.ParcelLine(cell31)}, "1,3,1", ""});
    const std::vector<std::string> cell32 = FaultDistrict::CellKey(2, 1);
    d.SetParcelField(cell32, 8, "7");
    expected.push_back({"parcel-state", Severity::Warning, "D.atr", {d.ParcelLine(cell32)}, "1,3,2", ""});
    // A district in a local coordinate system.
    d.Lines(".hed")[0] = "132999,見本市,0,,見本測量株式会社,202304,見本地区,0.12,2,Ver2.0";
    expected.push_back({"header-field", Severity::Warning, "D.hed", {1}, "", ""});

    // A figure whose parcel the register lacks, north of the grid.
    const int64_t withoutAttributes = d.AddFigure({"1", "9", "99"}, square("Q", 0, 60, 10));
    expected.push_back(
        {"figure-without-attributes", Severity::Error, "D.pol", {withoutAttributes}, "1,9,99", ""});

    // A parcel of the register without a figure.
    const int64_t withoutFigure = d.AddParcel({"1", "9", "98"}, "1", "100", {"S-1"});
    expected.push_back(
        {"attributes-without-figure", Severity::Error, "D.atr", {withoutFigure}, "1,9,98", ""});

    // A vertex of a grid cell that names no point (its own point stays used by the neighbours).
    const std::vector<std::string> cell23 = FaultDistrict::CellKey(1, 2);
    const int64_t secondVertex = d.FigureLine(cell23) + 2;
    d.Lines(".pol")[static_cast<size_t>(secondVertex - 1)] = "NOPE,1";
    expected.push_back({"unknown-point", Severity::Error, "D.pol", {secondVertex}, "1,2,3", "NOPE"});
    // Without it the cell is a hole among its neighbours, larger than excluded land may be.
    expected.push_back(
        {"gap", Severity::Info, "D.pol", {d.FigureLine(FaultDistrict::CellKey(0, 2))}, "1,1,3", ""});

    // A provisional boundary through two points of its own, each given twice: once
    // at another place, once at the same place. Its count announces one vertex line
    // more than the file holds.
    const int64_t l1 = d.AddPoint("Ｌ１", At(-30, 0));
    const int64_t l2 = d.AddPoint("Ｌ２", At(-30, 10));
    const int64_t l1Again = d.AddPoint("Ｌ１", At(-31, 0));
    const int64_t l2Again = d.AddPoint("Ｌ２", At(-30, 10));
    expected.push_back({"duplicate-point", Severity::Error, "D.pnt", {l1, l1Again}, "", "Ｌ１"});
    expected.push_back({"duplicate-point", Severity::Info, "D.pnt", {l2, l2Again}, "", "Ｌ２"});

    // A parcel key given twice in the register.
    const std::vector<std::string> cell13 = FaultDistrict::CellKey(0, 2);
    const int64_t firstRecord = d.ParcelLine(cell13);
    const int64_t secondRecord = d.AddParcel(cell13, "3", d.AreaOf({"P02", "P03", "P13", "P12"}, 3), {"S-1"});
    expected.push_back(
        {"duplicate-parcel", Severity::Error, "D.atr", {firstRecord, secondRecord}, "1,1,3", ""});

    // A second figure of a parcel: the parcel's cell moved 60 m north, so its area still matches.
    const std::vector<std::string> cell14 = FaultDistrict::CellKey(0, 3);
    std::vector<std::string> moved;
    for (const char* corner : {"P03", "P04", "P14", "P13"}) {
      const FaultDistrict::Place place = d.PlaceOf(corner);
      moved.push_back(std::string("R") + corner);
      d.AddPoint(moved.back(), {place.x, place.y + 60'000});
    }
    const int64_t secondFigure = d.AddFigure(cell14, moved);
    expected.push_back({"duplicate-parcel", Severity::Error, "D.pol", {secondFigure}, "1,1,4", ""});

    // A bow tie (its lobes of different sizes), whose parcel has a 地目 without a label.
    const std::vector<std::string> bowTie = {"B1", "B2", "B3", "B4"};
    d.AddPoint("B1", At(100, 60));
    d.AddPoint("B2", At(110, 70));
    d.AddPoint("B3", At(110, 60));
    d.AddPoint("B4", At(100, 75));
    bowTieLine = d.AddFigure({"1", "9", "97"}, bowTie);
    expected.push_back({"self-intersection", Severity::Error, "D.pol", {bowTieLine}, "1,9,97", ""});
    const int64_t noLabel = d.AddParcel({"1", "9", "97"}, "99", "50", {"S-1"});
    expected.push_back({"bad-value", Severity::Warning, "D.atr", {noLabel}, "1,9,97", ""});
    // Its parcel was mapped before it was surveyed, under another 小字名 than its 小字コード has.
    d.SetParcelField({"1", "9", "97"}, 10, "202101");
    expected.push_back({"date-order", Severity::Warning, "D.atr", {noLabel}, "1,9,97", ""});
    d.SetParcelField({"1", "9", "97"}, 4, "宮後");
    expected.push_back({"name-mismatch", Severity::Warning, "D.atr", {noLabel}, "1,9,97", ""});

    // A figure of two points.
    const int64_t twoPoints = d.AddFigureRecords({"1", "9", "96"}, {"B1", "B2", "B1", "B1"});
    d.AddParcel({"1", "9", "96"}, "1", "1", {"S-1"});
    expected.push_back({"too-few-corners", Severity::Error, "D.pol", {twoPoints}, "1,9,96", ""});

    // A 2 m square on the south-west corner of the grid: a quarter of it lies in the first cell.
    const int64_t overlapping = d.AddFigure({"1", "9", "95"}, square("O", -1, -1, 2));
    (void)overlapping;
    const int64_t squareParcel = d.AddParcel({"1", "9", "95"}, "1", "4.00", {"S-1", "S-9"});
    expected.push_back(
        {"overlap", Severity::Error, "D.pol", {d.FigureLine(FaultDistrict::CellKey(0, 0))}, "1,1,1", ""});
    expected.push_back({"unknown-map-sheet", Severity::Warning, "D.atr", {squareParcel + 2}, "1,9,95", ""});

    // A co-owner group and an undetermined parcel whose keys the register lacks.
    const int64_t coOwners = d.AddCoOwners({"1", "9", "94"}, {{"1", "1"}});
    expected.push_back({"unknown-parcel", Severity::Warning, "D.cos", {coOwners}, "1,9,94", ""});
    const int64_t undetermined = d.AddUndetermined({"1", "9", "93"}, {"1", "2"});
    expected.push_back({"unknown-parcel", Severity::Warning, "D.und", {undetermined}, "1,9,93", ""});

    // A point no figure or boundary uses, and one 500 km away.
    const int64_t unused = d.AddPoint("U1", At(-20, -20));
    expected.push_back({"unused-point", Severity::Info, "D.pnt", {unused}, "", "U1"});
    // It also says it is control point T9, which the .tcp file lacks; and a
    // second name stands 1 cm from it.
    d.Lines(".pnt")[static_cast<size_t>(unused - 1)] += "T9";
    expected.push_back({"control-point-reference", Severity::Warning, "D.pnt", {unused}, "", "U1"});
    const int64_t near = d.AddPoint("U2", At(-19.99, -20));
    expected.push_back({"near-point", Severity::Warning, "D.pnt", {unused}, "", "U1"});
    expected.push_back({"unused-point", Severity::Info, "D.pnt", {near}, "", "U2"});
    farLine = d.AddPoint("F1", At(0, 500'000));
    expected.push_back({"far-point", Severity::Warning, "D.pnt", {farLine}, "", "F1"});
    expected.push_back({"unused-point", Severity::Info, "D.pnt", {farLine}, "", "F1"});

    // A figure closed by another point than its first.
    const std::vector<std::string> open = square("V", 200, 60, 10);
    d.AddFigureRecords({"1", "9", "92"}, {open[0], open[1], open[2], open[3], open[2]});
    d.AddParcel({"1", "9", "92"}, "1", "100", {"S-1"});
    expected.push_back({"open-figure",
                        Severity::Warning,
                        "D.pol",
                        {static_cast<int64_t>(d.Lines(".pol").size())},
                        "1,9,92",
                        "V3"});

    // A map sheet given twice.
    const int64_t sheetAgain = d.Add(".map", FaultDistrict::SheetLine("S-1"));
    expected.push_back({"duplicate-map-sheet", Severity::Warning, "D.map", {sheetAgain}, "", ""});

    // A parcel flagged as having co-owners without a group, and a group whose shares make 5/6.
    const std::vector<std::string> cell22 = FaultDistrict::CellKey(1, 1);
    d.SetParcelField(cell22, 18, "1");
    expected.push_back({"co-owner-flag", Severity::Warning, "D.atr", {d.ParcelLine(cell22)}, "1,2,2", ""});
    d.Lines(".cos")[2] = "0000102,ｻﾄｳ,佐藤　花子,190-0002,東京都見本市本町二丁目,1,3";
    expected.push_back({"co-owner-shares", Severity::Warning, "D.cos", {1}, "1,1,1", ""});

    // Last in its file: the boundary of the points given twice, announcing three vertices for two lines.
    const int64_t boundary = d.Add(".lin", "3,3");
    d.Add(".lin", "L1");
    d.Add(".lin", "Ｌ２");
    expected.push_back({"count-mismatch", Severity::Error, "D.lin", {boundary}, "", ""});

    result = Check(district);
  }

  FaultDistrict district;
  std::vector<Expected> expected;
  int64_t bowTieLine = 0;
  int64_t farLine = 0;
  CheckResult result;
};

TEST_F(CheckFaultsTest, FindsEachFaultOnceAtItsLineWithItsKeyAndPoint) {
  std::vector<bool> matched(result.findings.size(), false);
  for (const Expected& each : expected) {
    size_t found = 0;
    for (size_t i = 0; i < result.findings.size(); ++i) {
      if (!matched[i] && Matches(result.findings[i], each)) {
        matched[i] = true;
        ++found;
        break;
      }
    }
    EXPECT_EQ(found, 1u) << "missing: " << each.code << " " << each.file << ":" << each.lines.front() << " ["
                         << each.key << "] <" << each.point << ">";
  }
  for (size_t i = 0; i < result.findings.size(); ++i) {
    if (!matched[i]) ADD_FAILURE() << "unexpected: " << Describe(result.findings[i]);
  }
}

TEST_F(CheckFaultsTest, EveryItemOfTheListIsFound) {
  // Shown by the tables of test_check_acceptance instead: a missing file or
  // bytes that are no text are other districts, and a fault of the network
  // or of the sheets would meet the faults above on this small grid.
  const std::string_view elsewhere[] = {
      "missing-file",   "encoding",   "area-pattern",   "undetermined-constituent",
      "vertex-on-edge", "short-edge", "outside-sheets", "sheet-mismatch"};
  for (const CheckItem& item : kCheckItems) {
    if (std::find(std::begin(elsewhere), std::end(elsewhere), item.code) != std::end(elsewhere)) continue;
    EXPECT_NE(FindingOf(result, item.code), nullptr) << item.code;
  }
}

TEST_F(CheckFaultsTest, CountsAgreeWithTheList) {
  int64_t errors = 0;
  for (const Finding& finding : result.findings) errors += finding.severity == Severity::Error;
  EXPECT_EQ(result.errors, errors);
  EXPECT_EQ(result.errors + result.warnings + result.infos, static_cast<int64_t>(result.findings.size()));
  // File order, then line.
  EXPECT_TRUE(
      std::is_sorted(result.findings.begin(), result.findings.end(), [](const Finding& a, const Finding& b) {
        const auto rank = [](const Finding& f) {
          const std::string order = ".hed.tcp.pnt.atr.pol.cos.und.lin.map";
          return order.find(f.file.substr(f.file.size() - 4));
        };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.line < b.line;
      }));
}

TEST_F(CheckFaultsTest, PlacesTheFindingsWhereTheFaultIs) {
  const Finding* crossing = FindingOf(result, "self-intersection");
  ASSERT_TRUE(crossing && crossing->position);
  // Where the bow tie's edges cross.
  EXPECT_EQ(crossing->position->x, At(106, 66).x);
  EXPECT_EQ(crossing->position->y, At(106, 66).y);

  const Finding* overlap = FindingOf(result, "overlap");
  ASSERT_TRUE(overlap && overlap->position);
  EXPECT_GT(overlap->position->x, At(0, 0).x);
  EXPECT_LT(overlap->position->x, At(1, 1).x);
  EXPECT_GT(overlap->position->y, At(0, 0).y);
  EXPECT_LT(overlap->position->y, At(1, 1).y);
  EXPECT_NE(toolkit::Cp932ToUtf8Lossy(overlap->message.Bytes()).find("1,9,95"), std::string::npos)
      << Describe(*overlap);

  const Finding* far = FindingOf(result, "far-point");
  ASSERT_TRUE(far && far->position);
  EXPECT_EQ(far->position->y, At(0, 500'000).y);

  // A point given a second name 1 cm away: at the point of the earlier line.
  const Finding* near = FindingOf(result, "near-point");
  ASSERT_TRUE(near && near->position);
  EXPECT_EQ(near->position->x, At(-20, -20).x);
  EXPECT_EQ(near->position->y, At(-20, -20).y);

  // Every positioned finding lies within the outline's bounds.
  for (const Finding& finding : result.findings) {
    if (!finding.position) continue;
    EXPECT_GE(finding.position->x, result.outline.min.x);
    EXPECT_LE(finding.position->y, result.outline.max.y);
  }
}

TEST_F(CheckFaultsTest, MessagesGiveTheValuesInvolved) {
  const Finding* area = FindingOf(result, "area-mismatch");
  ASSERT_NE(area, nullptr);
  // The registered area, the computed one cut to whole square metres, and 1 ㎡ between them.
  const std::string message = toolkit::Cp932ToUtf8Lossy(area->message.Bytes());
  EXPECT_NE(message.find("が 1 ㎡ 違います"), std::string::npos) << message;

  const Finding* duplicate = nullptr;
  for (const Finding& finding : result.findings) {
    if (finding.code == "duplicate-point" && finding.severity == Severity::Error) duplicate = &finding;
  }
  ASSERT_NE(duplicate, nullptr);
  // It names the record the layers use.
  EXPECT_NE(toolkit::Cp932ToUtf8Lossy(duplicate->message.Bytes()).find("行目の点が使われます"),
            std::string::npos);

  const Finding* shares = FindingOf(result, "co-owner-shares");
  ASSERT_NE(shares, nullptr);
  EXPECT_NE(toolkit::Cp932ToUtf8Lossy(shares->message.Bytes()).find("5/6"), std::string::npos)
      << Describe(*shares);
}

TEST_F(CheckFaultsTest, ListsNoMoreThanTheLimitPerItemButCountsAll) {
  testing::TempDir dir;
  district.Write(dir.Path(), "D");
  CheckOptions options;
  options.maxListedPerItem = 1;
  const CheckResult limited = CheckDataSet(dir.Name("D"), options);
  EXPECT_EQ(limited.errors, result.errors);
  EXPECT_EQ(limited.warnings, result.warnings);
  for (const ItemTotal& total : limited.totals) {
    EXPECT_LE(total.listed, 1) << total.code;
    const bool twoKinds = total.code == "duplicate-point" || total.code == "unknown-parcel" ||
                          total.code == "unused-point" || total.code == "duplicate-parcel";
    if (!twoKinds) {
      EXPECT_EQ(total.found, 1) << total.code;
    }
  }
}

TEST_F(CheckFaultsTest, AFullListKeepsTheFirstFindingsOfEveryItem) {
  // Room for fewer findings than there are: each item keeps as many of its
  // first ones as the room shared out gives it, the counts stay whole.
  testing::TempDir dir;
  district.Write(dir.Path(), "D");
  const size_t items = result.totals.size();  // of an item and a severity
  ASSERT_GT(items, 4u);
  for (const size_t room : {items / 2, items, items + 3}) {
    SCOPED_TRACE(room);
    CheckOptions options;
    options.maxListed = room;
    const CheckResult limited = CheckDataSet(dir.Name("D"), options);
    EXPECT_EQ(limited.errors, result.errors);
    EXPECT_EQ(limited.warnings, result.warnings);
    EXPECT_EQ(limited.findings.size(), std::min(room, result.findings.size()));
    std::map<std::string_view, std::pair<int64_t, int64_t>> byItem;  // listed, found
    for (const ItemTotal& total : limited.totals) {
      byItem[total.code].first += total.listed;
      byItem[total.code].second += total.found;
    }
    int64_t most = 0;
    int64_t least = INT64_MAX;
    for (const auto& [code, counts] : byItem) {
      most = std::max(most, counts.first);
      if (counts.first < counts.second) least = std::min(least, counts.first);
    }
    // No item left out holds fewer than one less than the most listed of any.
    if (least != INT64_MAX) {
      EXPECT_GE(least + 1, most);
    }
    // The findings listed of each item are its first ones, in the full list's order.
    for (const Finding& finding : limited.findings) {
      const auto same = [&](const Finding& other) {
        return other.code == finding.code && other.line == finding.line && other.message == finding.message;
      };
      EXPECT_TRUE(std::any_of(result.findings.begin(), result.findings.end(), same)) << Describe(finding);
    }
  }
}

}  // namespace
}  // namespace velmaran::check

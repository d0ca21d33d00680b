/*
 * Checks the parcel figure layer. SetUp registers points A to D at the corners of a 10 m square.
 * Each test writes .pol records, and sometimes .atr records, then runs Convert and compares the
 * Pol rows and region objects. It also compares the PLin layer of typed edges drawn between
 * consecutive vertices. A figure record carries key fields and a record count, followed by vertex
 * records that name a point and optionally an edge kind. Attributes come from the .atr record with
 * matching key fields, and warnings are read from progress.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "test_support/data_set.h"

namespace velmaran {
namespace {

using Lines = std::vector<std::string>;

// The corners of a 10 m square; each vertex line gives the easting first.
const char* const kVertexA = "      200.000       100.000";
const char* const kVertexB = "      210.000       100.000";
const char* const kVertexC = "      210.000       110.000";
const char* const kVertexD = "      200.000       110.000";

class PolLayerTest : public testing::LayerTest {
 protected:
  // The fields 100,200 of A appear swapped in kVertexA, since vertex lines give the easting first.
  void SetUp() override { Input(".pnt", {"A,100,200", "B,100,210", "C,110,210", "D,110,200"}); }

  bool HasWarning(const std::string& line) { return progress.HasWarning(line); }

  // The value at a 1-based column of a row whose texts hold no commas.
  static std::string Column(const std::string& row, int column) {
    std::string_view rest = row;
    // Each pass drops everything up to and including the next comma.
    for (int skip = 1; skip < column; ++skip) rest.remove_prefix(rest.find(',') + 1);
    return std::string(rest.substr(0, rest.find(',')));
  }
};

// A region is "Region  1", then the vertex count right-aligned in six columns, the vertices, and
// the fixed pen and brush.
Lines Region(const Lines& vertices) {
  Lines lines{"Region  1",
              std::string(6 - std::to_string(vertices.size()).size(), ' ') + std::to_string(vertices.size())};
  lines.insert(lines.end(), vertices.begin(), vertices.end());
  lines.push_back("Pen (1,2,0)");
  lines.push_back("Brush (1,0,16777215)");
  return lines;
}

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(PolLayerTest, ASquareCarriesItsParcelsAttributesAndNineMapNumbers) {
  // The first record lists 3 map numbers followed by three M lines. The second lists 12 followed
  // by twelve M lines, and only nine columns receive them.
  Lines atr = {"1,2,本町,寺下,5,258,2,1,200304,200305,3,3000000.125,C1,ｶﾅ,所有者,190-0001,住所,1,0,6,3", "M1",
               "M2", "M3", "1,2,本町,寺下,6,2,2,1,,,3,12345678901.5,,,,,,0,0,6,12"};
  for (int number = 1; number <= 12; ++number) atr.push_back("M" + std::to_string(number));
  Input(".atr", atr);
  Input(".pol", {"1,2,本町,寺下,5,5", "A,1", "B,1", "C,1", "D,1", "A", "01,2,本町,寺下,6,5,ignored", "A", "B",
                 "C", "D", "A"});
  Convert();

  // Codes and labels of the registry's 8-bit codes (258 is kept as 2).
  EXPECT_EQ(
      Output("Pol.mid"),
      (Lines{
          "1,2,\"本町\",\"寺下\",\"5\",4,2,\"甲２\",2,\"数値法\",1,\"筆\",\"200304\",\"200305\",3,\"宅地\","
          "  "
          "3000000.125,\"C1\",\"ｶﾅ\",\"所有者\",\"190-0001\",\"住所\",1,0,\"地籍調査管理事業以外\",6,"
          "\"個人\",3,"
          "\"M1\",\"M2\",\"M3\",\"\",\"\",\"\",\"\",\"\",\"\"",
          "01,2,\"本町\",\"寺下\",\"6\",4,2,\"甲２\",2,\"数値法\",1,\"筆\",\"\",\"\",3,\"宅地\",12345678901."
          "500,"
          "\"\",\"\",\"\",\"\",\"\",0,0,\"地籍調査管理事業以外\",6,\"個人\",12,"
          "\"M1\",\"M2\",\"M3\",\"M4\",\"M5\",\"M6\",\"M7\",\"M8\",\"M9\""}));
  const Lines square = Region({kVertexA, kVertexB, kVertexC, kVertexD});
  // Vertex records with kind 1 give no PLin line, so both figures only produce regions.
  EXPECT_EQ(Objects("Pol"), Concat({square, square}));

  const Lines mif = Output("Pol.mif");
  EXPECT_EQ(mif[4], "Columns 37");
  EXPECT_EQ(mif[7], "  大字名称  CHAR(60)");
  EXPECT_EQ(mif[9], "  地番 CHAR(60)");
  EXPECT_EQ(mif[21], "  地積   Float");
  EXPECT_EQ(mif[33], "  地図番号１ Char(20)");
  EXPECT_EQ(mif[41], "  地図番号９ Char(20)");
  EXPECT_NE(testing::ReadFile(dir.Path() / "DPol.mif")
                .find("  \x92\x6E\x90\x7D\x94\xD4\x8D\x86\x82\x50 Char(20)\r\n"),
            std::string::npos);

  // No typed edges: PLin has its header only, and is still imported and listed before Pol.
  EXPECT_EQ(Output("PLin.mif"),
            (Lines{"Version 300", "Charset \"WindowsJapanese\"", "Delimiter \",\"", mif[3], "Columns 2",
                   "  線分種別C SmallInt", "  線分種別 CHAR(12)", "Data", ""}));
  EXPECT_EQ(Output("PLin.mid"), Lines{});
  const Lines workspace = Workspace();
  // PLin is imported between Pol and Check, and Map From lists it before Pol.
  EXPECT_EQ(workspace[7], "Import \"DPol.mif\" Type \"MIF\" Into \"DPol.TAB\" Overwrite");
  EXPECT_EQ(workspace[8], "Import \"DPLin.mif\" Type \"MIF\" Into \"DPLin.TAB\" Overwrite");
  EXPECT_EQ(workspace[9], "Import \"DCheck.mif\" Type \"MIF\" Into \"DCheck.TAB\" Overwrite");
  EXPECT_EQ(workspace[10], "Map From DCheck,DPnt,DPLin,DPol");
  EXPECT_EQ(workspace[11], "Set Map");
  EXPECT_EQ(workspace[12], "  Layer 1");  // the findings' numbers
  EXPECT_EQ(workspace[18], "  Layer 4");  // the parcels' lot numbers, on their own table
  EXPECT_EQ(workspace[22], "      With 地番");
  EXPECT_FALSE(HasWarning("筆属性が見つからない図形 0 件: "));
}

TEST_F(PolLayerTest, TypedEdgesRunFromTheirVertexToTheNextInTheirKindsColour) {
  session.styles.lineColours.parcelBoundary = 11;
  session.styles.lineColours.azaBoundary = 12;
  session.styles.lineColours.oazaBoundary = 13;
  session.styles.lineColours.municipalBoundary = 14;
  session.styles.lineColours.dividingLine = 15;
  session.styles.lineColours.chainLine = 16;
  // A kind is taken only when the value read is above 1. It is then held in 16 bits, so 65537
  // gives a 筆界線 edge even though a written 1 gives none.
  Input(".pol", {"1,1,,,k,5", "A,2", "B,3",       "C,4", "D,5",       "A",    "1,1,,,m,5", "A,6",
                 "B,7",       "C,8", "D,9",       "A",   "1,1,,,n,5", "A,12", "B,65536",   "C,65537",
                 "D,65535",   "A",   "1,1,,,p,5", "A,",  "B,1",       "C,-5", "D,3",       "A,9"});
  Convert();

  struct Segment {
    const char* row;
    const char* line;
    int colour;
  };
  const char* const ab = "Line     200.000     100.000     210.000     100.000";
  const char* const bc = "Line     210.000     100.000     210.000     110.000";
  const char* const cd = "Line     210.000     110.000     200.000     110.000";
  const char* const da = "Line     200.000     110.000     200.000     100.000";
  const Segment expected[] = {
      {"2,\"字界線\"", ab, 12},
      {"3,\"大字界線\"", bc, 13},
      {"4,\"市区町村界線\"", cd, 14},
      {"5,\"区切線\"", da, 15},
      {"6,\"鎖線\"", ab, 16},
      {"7,\"\"", bc, 65535},
      {"8,\"\"", cd, 8421376},
      {"9,\"\"", da, 32896},
      // Kinds are held in 16 bits: 65536 is 0, 65537 is 1 and 65535 is -1.
      {"12,\"\"", ab, 0},
      {"0,\"\"", bc, 0},
      {"1,\"筆界線\"", cd, 11},
      {"-1,\"\"", da, 0},
      // Empty, 1 and negative kinds form none; the closing record's kind is not read.
      {"3,\"大字界線\"", da, 13},
  };
  Lines rows;
  Lines objects;
  for (const Segment& segment : expected) {
    rows.push_back(segment.row);
    objects.push_back(segment.line);
    // Each line object is followed by its pen: width 2, pattern 2 and the kind's colour.
    objects.push_back("   Pen (2,2," + std::to_string(segment.colour) + ")");
  }
  EXPECT_EQ(Output("PLin.mid"), rows);
  EXPECT_EQ(Objects("PLin"), objects);
}

TEST_F(PolLayerTest, UnknownVerticesWriteNoCoordinateAndNoStaleSegment) {
  Input(".pol", {// X is unknown: A to B carries X's kind.
                 "1,1,,,a,6", "A,1", "X,2", "B,1", "C,1", "D,1", "A",
                 // The first vertex is unknown: nothing runs from the previous figure's last point to B.
                 "1,1,,,b,5", "Y,5", "B,1", "C,3", "D,1", "Y",
                 // Two vertices found are no region.
                 "1,1,,,c,4", "A,1", "Z,1", "B,1", "A"});
  Convert();

  // Figure b loses its unknown first vertex Y and becomes a region of B, C and D. Figure c, with
  // only two found vertices, is written as "none".
  EXPECT_EQ(Objects("Pol"), Concat({Region({kVertexA, kVertexB, kVertexC, kVertexD}),
                                    Region({kVertexB, kVertexC, kVertexD}),
                                    {"none"}}));
  const Lines rows = Output("Pol.mid");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Column(rows[0], 6), "5");  // 筆界点数 counts the records, not the vertices found
  EXPECT_EQ(Column(rows[1], 6), "4");
  EXPECT_EQ(Column(rows[2], 6), "3");
  // X's kind 2 draws A to B, and C's kind 3 in figure b draws C to D. Y's kind 5 draws nothing
  // because Y is unknown.
  EXPECT_EQ(Output("PLin.mid"), (Lines{"2,\"字界線\"", "3,\"大字界線\""}));
  EXPECT_EQ(Objects("PLin"),
            (Lines{"Line     200.000     100.000     210.000     100.000", "   Pen (2,2,65535)",
                   "Line     210.000     110.000     200.000     110.000", "   Pen (2,2,8421376)"}));
  // After the layer's own step, the warnings of what could not be joined,
  // each vertex with the figure it belongs to.
  const auto layerLine =
      std::find(progress.all.begin(), progress.all.end(), "筆・長狭物図形情報ファイル変換中....");
  ASSERT_NE(layerLine, progress.all.end());
  ASSERT_GE(progress.all.end() - layerLine, 3);
  // The count is 4 because Y occurs twice in figure b, though only three entries are listed.
  EXPECT_EQ(layerLine[1], "筆界点が見つからない頂点 4 件: X（図形 1,1,a）、Y（図形 1,1,b）、Z（図形 1,1,c）");
  EXPECT_EQ(layerLine[2], "筆属性が見つからない図形 3 件: 1,1,a、1,1,b、1,1,c");
  // progress.warnings holds exactly these two lines and nothing else.
  EXPECT_EQ(progress.warnings, (Lines{layerLine[1], layerLine[2]}));
}

TEST_F(PolLayerTest, FiguresOfFewerThanThreeVerticesAreNoRegionButKeepTheirRows) {
  Input(".pol", {"1,1,,,e,", "1,1,,,z,0", "1,1,,,one,1", "A,3", "1,1,,,two,2", "A,3", "B",
                 "1,1,,,neg,-2147483648", "2,0,,,sq,5", "A", "B", "C", "D", "A"});
  Convert();

  EXPECT_EQ(Objects("Pol"), Concat({{"none", "none", "none", "none", "none"},
                                    Region({kVertexA, kVertexB, kVertexC, kVertexD})}));
  const Lines rows = Output("Pol.mid");
  ASSERT_EQ(rows.size(), 6u);
  // A parcel the registry lacks: empty numbers and texts, 地図番号数 0.
  EXPECT_EQ(
      rows[0],
      "1,1,\"\",\"\",\"e\",-1,,\"\",,\"\",,\"\",\"\",\"\",,\"\",,\"\",\"\",\"\",\"\",\"\",,,\"\",,\"\",0,"
      "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");
  // 筆界点数 is the record count minus one, and an empty count reads as 0. So empty and 0 both give
  // -1, 5 gives 4, and -2147483648 gives -2147483649 without wrapping at 32 bits.
  const char* const counts[] = {"-1", "-1", "0", "1", "-2147483649", "4"};
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Column(rows[i], 6), counts[i]) << i;
  // A figure that is no region still gives its typed edges.
  EXPECT_EQ(Output("PLin.mid"), Lines{"3,\"大字界線\""});
  // The warning names five figures and covers the sixth with ほか, while its count gives all 6.
  EXPECT_TRUE(HasWarning("筆属性が見つからない図形 6 件: 1,1,e、1,1,z、1,1,one、1,1,two、1,1,neg ほか"));
}

TEST_F(PolLayerTest, AFileEndingInsideAFigureEndsItThere) {
  Input(".pol", {"1,1,,,a,5", "A", "B", "C", "D", "A", "1,1,,,b,6", "A,2", "B,1", "C,1"});
  Convert();
  EXPECT_EQ(Output("Pol.mid").size(), 2u);
  const Lines square = Region({kVertexA, kVertexB, kVertexC, kVertexD});
  // The second figure claims 6 records but the file ends after 3. What was read still forms a
  // region of A, B and C, and A's kind 2 draws A to B.
  EXPECT_EQ(Objects("Pol"), Concat({square, Region({kVertexA, kVertexB, kVertexC})}));
  EXPECT_EQ(Output("PLin.mid"), Lines{"2,\"字界線\""});
  EXPECT_TRUE(HasWarning(dir.Name("D.pol") + " はグループの途中で終わっています（足りない行は読みません）"));
}

TEST_F(PolLayerTest, AMissingFileWritesNothing) {
  // Without a .pol file, neither Pol nor PLin is written, and Map From lists neither.
  Convert();
  EXPECT_FALSE(Exists("Pol.mif"));
  EXPECT_FALSE(Exists("PLin.mif"));
  EXPECT_EQ(MapFromLine(), "Map From DCheck,DPnt");
}

}  // namespace
}  // namespace velmaran

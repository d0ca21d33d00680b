// Hostile input: numbers that are none, huge lines, random bytes, cut
// double-byte characters, long names, huge counts and extreme codes. Every
// one either converts or stops with a message that names the file; none
// crashes, hangs or allocates by what a count claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "test_support/data_set.h"
#include "test_support/peak_memory.h"

namespace velmaran {
namespace {

using testing::DataSet;
using Lines = std::vector<std::string>;

const std::string kNotANumber = "' は浮動小数点数ではありません";
const std::string kFortyDigits = "1234567890123456789012345678901234567890";

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The workspace is there, complete, only when the run got to its end: it is
// written under a temporary name and renamed when whole.
bool WorkspaceComplete(const DataSet& data) {
  if (!std::filesystem::exists(data.dir.Path() / "w.wor")) return false;
  const Lines workspace = testing::ReadLinesUtf8(data.dir.Path() / "w.wor");
  return !workspace.empty() && workspace.front() == "!Workspace";
}

// The run got to its end.
bool RunFinished(const DataSet& data) { return data.HasProgressLine("終了"); }

TEST(BadInputTest, ACoordinateThatIsNoNumberStopsTheRunNamingTheFileAndTheText) {
  struct Case {
    const char* extension;
    const char* good;    // a record before the bad one
    const char* before;  // the bad record up to its bad field
    const char* after;
  };
  const Case cases[] = {
      {".tcp", "T0,1,5", "T1,", ",5"},
      {".tcp", "T0,5,1", "T1,5,", ""},
      {".pnt", "P0,1,5", "P1,", ",5"},
      {".pnt", "P0,5,1,12.5", "P1,5,", ",12.5"},
      {".map", "M0,500,1,0,0,0,0,0,0,0", "M1,500,", ",0,0,0,0,0,0,0"},
      {".map", "M0,500,0,0,0,0,0,0,0,1,x", "M1,500,0,0,0,0,0,0,0,", ",x"},
  };
  for (const Case& c : cases) {
    for (const std::string text :
         {"", "nan", "1e999", "-1e999", "inf", kFortyDigits.c_str(), "0x10", "1.5.5"}) {
      SCOPED_TRACE(std::string(c.extension) + " " + c.before + text + c.after);
      DataSet data;
      data.Input(".hed", {"1,A,9,,,,,,2,"});
      if (std::string(c.extension) == ".pnt")
        data.Input(".tcp", {"T,0,0"});  // the pre-scan then passes the points
      data.Input(c.extension, {c.good, c.before + text + c.after});
      // The map sheets and control points stop the pre-scan, before any layer is begun.
      const std::string unwritten =
          std::string(c.extension) == ".pnt" ? "（DPnt は書き込まれていません）" : "";
      EXPECT_EQ(data.TryConvert(),
                data.dir.Name(std::string("D") + c.extension) + ":2: '" + text + kNotANumber + unwritten);
      EXPECT_FALSE(WorkspaceComplete(data));
    }
  }
}

TEST(BadInputTest, ABadPointCoordinateKeepsTheLayersBeforeItAndWritesNoneOfItsOwn) {
  DataSet data;
  data.Input(".hed", {"1,A,9,,,,,,2,"});
  data.Input(".tcp", {"T,0,0"});
  data.Input(".pnt", {"P1,1,2", "P2,nan,2", "P3,1,2"});
  EXPECT_EQ(data.TryConvert(),
            data.dir.Name("D.pnt") + ":2: 'nan" + kNotANumber + "（DPnt は書き込まれていません）");
  EXPECT_EQ(data.Output("Hed.mid").size(), 1u);
  EXPECT_EQ(data.Output("Tcp.mid").size(), 1u);
  EXPECT_FALSE(data.Exists("Pnt.mif"));
  EXPECT_FALSE(data.Exists("Pnt.mid"));
  // The workspace is written at the end only: a stopped run leaves none.
  EXPECT_FALSE(std::filesystem::exists(data.dir.Path() / "w.wor"));
}

TEST(BadInputTest, NumbersThatFitAreConvertedHoweverTheyAreWritten) {
  DataSet data;
  data.Input(".tcp",
             {
                 // A decimal comma is a field separator: X 1, Y 5, and every later field moves on.
                 "T1,1,5,-2.5",
                 // Forty digits, with zeros in front or in the fraction.
                 "T2,0000000000000000000000000000000000001234,-1.234567890123456789012345678901234567890",
                 "T3,1e-999,  +2.5e2  ",
             });
  EXPECT_EQ(data.TryConvert(), std::nullopt);
  const Lines rows = data.Output("Tcp.mid");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(StartsWith(rows[0], "\"T1\",1,5,-2.5,,\"")) << rows[0];
  EXPECT_TRUE(StartsWith(rows[1],
                         "\"T2\",0000000000000000000000000000000000001234,"
                         "-1.234567890123456789012345678901234567890,"))
      << rows[1];
  const Lines mif = data.Output("Tcp.mif");
  const Lines points = {mif[mif.size() - 6], mif[mif.size() - 4], mif[mif.size() - 2]};
  EXPECT_EQ(points, (Lines{"Point         5.000        1.000", "Point        -1.235     1234.000",
                           "Point       250.000        0.000"}));
}

TEST(BadInputTest, LinesOfSeveralMegabytesAreReadWhole) {
  DataSet data;
  const std::string longName(3 << 20, 'N');
  const std::string longOwner(5 << 20, 'O');
  data.InputBytes(".pnt", longName + ",1,2\r\nP2,3,4\r\n");
  // The owner line is the last of its file, without a line end, and longer than a read block.
  data.InputBytes(".cos", "1,2,A,B,3,1\r\n" + longOwner);
  EXPECT_EQ(data.TryConvert(), std::nullopt);

  const Lines pnt = data.RawLines("Pnt.mid");
  ASSERT_EQ(pnt.size(), 2u);
  EXPECT_TRUE(StartsWith(pnt[0], "\"" + longName + "\",1,2,"));
  // The registry keeps the first 255 bytes of the name.
  registry::PointEntry entry;
  int32_t index = 0;
  const registry::PointRegistry& points = data.ConvertLayers().points;
  EXPECT_TRUE(points.FindPoint(longName.substr(0, 255), entry, index));
  EXPECT_FALSE(points.FindPoint(longName, entry, index));

  const Lines cos = data.RawLines("Cos.mid");
  ASSERT_EQ(cos.size(), 1u);
  EXPECT_EQ(cos[0], "1,2,\"A\",\"B\",\"3\",1,1,\"" + longOwner + "\",\"\",\"\",\"\",\"\",\"\",\"\"");
}

// Random bytes, without the byte 0x1A so that the whole file is read.
std::string RandomBytes(std::mt19937& random, size_t size) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& b : bytes) {
    int value = byte(random);
    b = static_cast<char>(value == 0x1A ? 0x1B : value);
  }
  return bytes;
}

TEST(BadInputTest, AFileOfRandomBytesOfEveryKindConvertsOrStopsNamingIt) {
  std::mt19937 random(20240917);
  for (const char* extension : {".hed", ".tcp", ".pnt", ".atr", ".pol", ".cos", ".und", ".lin", ".map"}) {
    for (size_t size : {size_t{1}, size_t{100}, size_t{300000}}) {
      SCOPED_TRACE(std::string(extension) + " of " + std::to_string(size) + " bytes");
      DataSet data;
      data.InputBytes(extension, RandomBytes(random, size));
      const std::optional<std::string> stop = data.TryConvert();
      if (stop) {
        // "<file>:<line>: '<text>' は…" for a number, "<file>:<line>: NUL バイト…" for a NUL byte.
        const std::string file = data.dir.Name(std::string("D") + extension) + ":";
        EXPECT_EQ(stop->substr(0, file.size()), file) << *stop;
        const size_t digits = stop->find_first_not_of("0123456789", file.size());
        EXPECT_GT(digits, file.size()) << *stop;
        EXPECT_EQ(stop->substr(digits, 2), ": ") << *stop;
        EXPECT_FALSE(RunFinished(data));
        EXPECT_FALSE(WorkspaceComplete(data));
      } else {
        EXPECT_TRUE(RunFinished(data));
        EXPECT_TRUE(WorkspaceComplete(data));
      }
    }
  }
}

TEST(BadInputTest, ADoubleByteCharacterCutInTwoStaysAsItsBytes) {
  DataSet data;
  // A lone lead byte before a comma, before a line end and at the end of the file.
  data.InputBytes(".pnt",
                  "A\x82,1,2\r\n"
                  "\x82\x61,3,4,,,,,,,,\x82\r\n"
                  "C\x83,5,6,,,,,,,,\x83");
  // Vertex names cut the same ways; B is looked up in full width (Ｂ, 0x8261).
  data.InputBytes(".lin", "1,3\r\nA\x82\r\nB\r\nC\x83");
  data.InputBytes(".hed", "1,\x8C\xA9\x96,9,,,,,,2,V\x82");
  EXPECT_EQ(data.TryConvert(), std::nullopt);

  const Lines pnt = data.RawLines("Pnt.mid");
  ASSERT_EQ(pnt.size(), 3u);
  EXPECT_TRUE(StartsWith(pnt[0], "\"A\x82\",1,2,"));
  EXPECT_TRUE(EndsWith(pnt[1], ",\"\x82\""));
  EXPECT_TRUE(StartsWith(pnt[2], "\"C\x83\",5,6,"));
  EXPECT_TRUE(EndsWith(pnt[2], ",\"\x83\""));
  const Lines lin = data.RawLines("Lin.mif");
  EXPECT_EQ(lin.back(), "Pen (2, 2,65535)");
  EXPECT_EQ(Lines(lin.end() - 5, lin.end() - 1),
            (Lines{"Pline      3", "        2.000         1.000", "        4.000         3.000",
                   "        6.000         5.000"}));
  const Lines hed = data.RawLines("Hed.mid");
  ASSERT_EQ(hed.size(), 1u);
  EXPECT_TRUE(StartsWith(hed[0], "1,\"\x8C\xA9\x96\",9,"));
  EXPECT_TRUE(EndsWith(hed[0], ",\"V\x82\""));
}

TEST(BadInputTest, NamesLongerThanTheRegistriesKeepAreWrittenWholeAndJoinByTheirFirst255Bytes) {
  // Double-byte names, so that the provisional boundaries look them up as written.
  const auto name = [](size_t bytes) {
    std::string text;
    while (text.size() + 2 <= bytes) text += "\x82\x60";
    if (text.size() < bytes) text += "A";
    return text;
  };
  const std::string n255 = name(255), n256 = name(256), n70000 = name(70000);
  DataSet data;
  data.InputBytes(".pnt", n255 + ",1,1\r\n" + n256 + ",2,2\r\n" + n70000 + ",3,3\r\n");
  // The first 255 bytes of the two longer names are the same, and find one of them.
  data.InputBytes(".lin",
                  "1,4\r\n" + n255 + "\r\n" + n256 + "\r\n" + n70000 + "\r\n" + n256.substr(0, 255) + "\r\n");
  data.InputBytes(".atr", "1,1,,," + std::string(256, 'L') + ",,,,,,,,,,,,,,,,\r\n1,1,,," +
                              std::string(70000, 'M') + ",,,,,,,,,,,,,,,,\r\n");
  data.InputBytes(".pol",
                  "1,1,,," + std::string(256, 'L') + ",0\r\n1,1,,," + std::string(255, 'M') + ",0\r\n");
  EXPECT_EQ(data.TryConvert(), std::nullopt);

  const Lines pnt = data.RawLines("Pnt.mid");
  ASSERT_EQ(pnt.size(), 3u);
  EXPECT_TRUE(StartsWith(pnt[2], "\"" + n70000 + "\","));
  // The 256- and 70,000-byte vertex names miss; their first 255 bytes find one of the two points.
  const Lines lin = data.RawLines("Lin.mif");
  ASSERT_GE(lin.size(), 4u);
  EXPECT_EQ(Lines(lin.end() - 4, lin.end() - 2), (Lines{"Pline      2", "        1.000         1.000"}));
  EXPECT_TRUE(lin[lin.size() - 2] == "        2.000         2.000" ||
              lin[lin.size() - 2] == "        3.000         3.000")
      << lin[lin.size() - 2];
  EXPECT_TRUE(data.HasWarning("筆界点が見つからない折れ点 2 件: " + toolkit::Cp932ToUtf8Lossy(n256) +
                              "（仮行政界線 1 行目）、" + toolkit::Cp932ToUtf8Lossy(n70000) +
                              "（仮行政界線 1 行目）"));

  // The Atr rows keep the lot numbers whole; of the figures only the 255-byte key finds its parcel.
  const Lines atr = data.RawLines("Atr.mid");
  ASSERT_EQ(atr.size(), 2u);
  EXPECT_NE(atr[1].find("\"" + std::string(70000, 'M') + "\""), std::string::npos);
  EXPECT_EQ(data.RawLines("Pol.mid").size(), 2u);
  EXPECT_TRUE(data.HasWarning("筆属性が見つからない図形 1 件: 1,1," + std::string(256, 'L')));
}

TEST(BadInputTest, AGroupCountOfTwoBillionEndsWithTheFileAndAllocatesNothingByIt) {
  struct Case {
    const char* extension;
    std::vector<std::string> lines;  // a header claiming 2147483647 group lines, then two
    const char* table;               // whose .mid gets one row per group line read
    size_t rows;
  };
  const Case cases[] = {
      {".pol", {"1,1,A,B,1,2147483647", "P1,2", "P2,2"}, "Pol.mid", 1},
      {".cos", {"1,1,A,B,1,2147483647", "C1", "C2"}, "Cos.mid", 2},
      {".und", {"1,1,L,2147483647", "1,1", "1,2"}, "Und.mid", 2},
      {".lin", {"1,2147483647", "P1", "P2"}, "Lin.mid", 1},
      {".atr", {"1,1,,,1" + std::string(15, ',') + ",2147483647", "M1", "M2"}, "AMap.mid", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    DataSet data;
    data.Input(".pnt", {"P1,1,1", "P2,2,2"});
    data.Input(c.extension, c.lines);
    const uint64_t peakBefore = testing::PeakMemoryKilobytes();
    EXPECT_EQ(data.TryConvert(), std::nullopt);
    EXPECT_LT(testing::PeakMemoryKilobytes() - peakBefore, uint64_t{64} << 10)
        << "kilobytes more at the peak";
    EXPECT_EQ(data.Output(c.table).size(), c.rows);
    EXPECT_TRUE(data.HasWarning(data.dir.Name(std::string("D") + c.extension) +
                                " はグループの途中で終わっています（足りない行は読みません）"));
  }
}

TEST(BadInputTest, NegativeGroupCountsReadNoGroupLines) {
  DataSet data;
  data.Input(".cos", {"1,1,A,B,1,-2147483648", "1,1,A,B,2,1", "C1"});
  data.Input(".und", {"1,1,L,-2147483648", "1,1,L,1", "1,1"});
  data.Input(".lin", {"1,-2147483648", "2,-1"});
  EXPECT_EQ(data.TryConvert(), std::nullopt);
  EXPECT_EQ(data.Output("Cos.mid").size(), 1u);
  EXPECT_EQ(data.Output("Und.mid").size(), 1u);
  EXPECT_EQ(data.Output("Lin.mid"), (Lines{"1,\"仮小字界線\",-2147483648", "2,\"仮大字界線\",-1"}));
}

TEST(BadInputTest, CodesOfTheSmallestIntegerGetNoLabelAndTheDefaultStyle) {
  const std::string m = "-2147483648";
  DataSet data;
  data.Input(".hed", {"1,A," + m + ",,,,,,," + m + ","});
  data.Input(".tcp", {"T1,1,2,3," + m + "," + m + "," + m + "," + m + ",," + m, "T0,1,2,3,0"});
  data.Input(".pnt", {"P1,1,1,," + m + "," + m + "," + m + ",," + m + "," + m + ",", "P2,2,1", "P3,2,2"});
  data.Input(".atr", {m + "," + m + ",,,1,," + m + "," + m + "," + m + "," + m + "," + m + ",,,,,,," + m +
                      "," + m + "," + m + "," + m});
  data.Input(".pol", {m + "," + m + ",,,1,4", "P1," + m, "P2," + m, "P3," + m, "P1"});
  data.Input(".lin", {m + ",2", "P1", "P2"});
  data.Input(".map", {"M,500,0,0,0,0,0,0,0,0,," + m + "," + m});
  data.Input(".und", {m + "," + m + ",L,1", m + "," + m + ",,,1," + m + ",," + m + ",,,,,,,"});
  EXPECT_EQ(data.TryConvert(), std::nullopt);

  EXPECT_TRUE(
      data.HasWarning("座標系 -2147483648 は 0 から 19 の範囲外です。ローカル座標系として変換します"));
  EXPECT_EQ(data.Output("Tcp.mid")[0],
            "\"T1\",1,2,3,-2147483648,\"\",-2147483648,\"\",-2147483648,\"\","
            "-2147483648,\"\",\"\",-2147483648,\"\"");
  // A kind without a style of its own is drawn like kind 0.
  const Lines tcp = data.Output("Tcp.mif");
  EXPECT_EQ(tcp[tcp.size() - 3], tcp[tcp.size() - 1]);
  EXPECT_EQ(data.Output("Lin.mid")[0], "-2147483648,\"\",2");
  // The parcel's codes keep their low 8 bits: the lowest integer arrives as 0.
  EXPECT_TRUE(StartsWith(data.Output("Pol.mid")[0],
                         "-2147483648,-2147483648,\"\",\"\",\"1\",3,0,\"該当なし\",0,\"該当なし\",0,"))
      << data.Output("Pol.mid")[0];
}

TEST(BadInputTest, InputFilesThatAreFoldersOrPipesStopTheRunSayingWhat) {
  // Only a file that is not there is skipped; one that is there but cannot be
  // read is never taken for a missing one, which would drop its layer silently.
  struct Case {
    const char* extension;
    const char* kind;    // "folder", "pipe" (without a writer: opening must not wait), "zero" (/dev/zero)
    const char* reason;  // the file is opened before its layer is begun: no layer is named
  };
  const Case cases[] = {
      {".hed", "folder", "地区別情報ファイルではなくフォルダです"},
      {".pnt", "folder", "フォルダです"},
#ifndef _WIN32  // Windows has no pipes or devices among the files of a folder
      {".atr", "pipe", "通常のファイルではありません"},
      {".lin", "zero", "通常のファイルではありません"},
      {".map", "zero", "通常のファイルではありません"},
      {".tcp", "pipe", "通常のファイルではありません"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + c.kind);
    DataSet data;
    data.Input(".hed", {"1,A,9,,,,,,2,"});
    const std::filesystem::path file = data.dir.Path() / (std::string("D") + c.extension);
    std::filesystem::remove(file);
    testing::MakeNonRegularFile(file, c.kind);
    EXPECT_EQ(data.TryConvert(), data.dir.Name(std::string("D") + c.extension) + ": " + c.reason);
    EXPECT_FALSE(WorkspaceComplete(data));
  }
}

}  // namespace
}  // namespace velmaran

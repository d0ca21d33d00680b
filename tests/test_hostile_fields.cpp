// Rows stay whole whatever a field holds: a double quote in a value written
// bare (codes, elevations, areas, scales, the provisional boundary header,
// the header's conversion field) is written quoted, a NUL byte stops the run
// at its line, a UTF-8 byte-order mark at the start of a file is skipped with
// a warning. What a reader finds is checked by the fuzz targets' oracle and,
// where gdal-bin is installed, by GDAL reading every feature.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "output_check.h"
#include "test_support/data_set.h"
#ifndef _WIN32
#include "test_support/shell.h"
#endif

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::DataSet;
using Lines = std::vector<std::string>;

#ifndef _WIN32
bool HaveOgrInfo() { return std::system("command -v ogrinfo >/dev/null 2>&1") == 0; }

// The features GDAL reads from a .mif file and its .mid file.
size_t GdalFeatures(const fs::path& mif) {
  const auto result = testing::RunCommand("ogrinfo -ro -al -q " + testing::ShellQuote(mif.string()),
                                          mif.parent_path().string());
  size_t features = 0;
  for (size_t at = 0; (at = result.out.find("OGRFeature(", at)) != std::string::npos; ++at) ++features;
  return features;
}
#else
// GDAL's programs are Linux's here.
bool HaveOgrInfo() { return false; }
size_t GdalFeatures(const fs::path&) { return 0; }
#endif

struct FieldCase {
  const char* name;
  const char* extension;
  Lines lines;           // UTF-8
  const char* layer;     // the table whose rows are checked
  size_t row;            // the row that holds the quoted value, from 0
  std::string rowStart;  // how that row begins (UTF-8)
};

TEST(HostileFieldsTest, AQuoteInABareValueIsWrittenQuotedAndEveryRowKeepsItsShape) {
  const FieldCase cases[] = {
      {"header conversion and area",
       ".hed",
       {"1,A,9,1\"2,c,202001,d,3\"4,2,v", "2,B,9,,,,,,2,"},
       "Hed",
       0,
       "1,\"A\",9,\"1\"\"2\",\"c\",\"202001\",\"d\",\"3\"\"4\",2,"},
      {"control point elevation and codes",
       ".tcp",
       {"T1,1,2,3\"4,1\",2\",3,4,202001,1\"", "T2,5,6,7"},
       "Tcp",
       0,
       "\"T1\",1,2,\"3\"\"4\",\"1\"\"\",\"基本三角点\",\"2\"\"\",\"不明\",3,"},
      {"boundary point elevation and codes",
       ".pnt",
       {"P1,1,2,2\"5,1\",2,3,202001,2,1\",x", "P2,3,4"},
       "Pnt",
       0,
       "\"P1\",1,2,\"2\"\"5\",\"1\"\"\",\"筆界点\",2,"},
      {"parcel codes",
       ".atr",
       {"1\",1,A,B,9,3\",1,1,202101,202102,1\",100,c,k,n,p,a,0,0,0,0", "1,1,A,B,10"},
       "Atr",
       0,
       "\"1\"\"\",1,\"A\",\"B\",\"9\",\"3\"\"\",\"該当なし\",1,"},
      {"figure district codes",
       ".pol",
       {"1\",2\",A,B,1,0", "1,1,A,B,2,0"},
       "Pol",
       0,
       "\"1\"\"\",\"2\"\"\",\"A\",\"B\",\"1\",-1,"},
      {"co-owner district codes",
       ".cos",
       {"1\",1\",A,B,1,1", "o,k,n,p,a,1,2"},
       "Cos",
       0,
       "\"1\"\"\",\"1\"\"\",\"A\",\"B\",\"1\",1,1,"},
      {"undetermined parcel codes and area",
       ".und",
       {"1\",1,9,1", "1,1\",A,B,1,3\",202001,1,12\"5,c,k,n,p,a,1\""},
       "Und",
       0,
       "\"1\"\"\",1,\"9\",1,1,1,\"1\"\"\",\"A\",\"B\",\"1\",\"3\"\"\",\"\",\"202001\",1,"},
      {"provisional boundary header",
       ".lin",
       {"\"1\"\",2\"\"", "X1", "X2", "1\",0"},
       "Lin",
       0,
       "\"1\"\"\"\"\",\"\",\"2\"\"\""},
      {"map sheet scale and kind",
       ".map",
       {"M1,500\",0,0,0,1,1,1,1,0,org,1\",2\"", "M2,500,0,0,0,1,1,1,1,0"},
       "Map",
       0,
       "\"M1\",\"500\"\"\",0,0,0,1,1,1,1,0,\"org\",\"1\"\"\",\"\",\"2\"\"\","},
  };
  const bool gdal = HaveOgrInfo();
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataSet data;
    data.Input(".hed", {"1,A,9,,,,,,2,"});
    if (std::string(c.extension) != ".tcp") data.Input(".tcp", {"T0,0,0"});
    data.Input(c.extension, c.lines);
    ASSERT_EQ(data.TryConvert(), std::nullopt);
    const Lines rows = data.Output(std::string(c.layer) + ".mid");
    ASSERT_GT(rows.size(), c.row);
    EXPECT_EQ(rows[c.row].substr(0, c.rowStart.size()), c.rowStart) << rows[c.row];
    EXPECT_EQ(fuzz::OutputFaults(data.dir.Path()), std::vector<std::string>{});
    // cppcheck-suppress knownConditionTrueFalse ; false only in the Windows build
    if (gdal) {
      const fs::path mif = data.dir.Path() / (std::string("D") + c.layer + ".mif");
      EXPECT_EQ(GdalFeatures(mif), rows.size());
    }
  }
}

TEST(HostileFieldsTest, ANulByteStopsTheRunAtItsLineAndKeepsTheLayersBefore) {
  struct NulCase {
    const char* extension;
    std::string bytes;
    size_t line;
    const char* unwritten;  // the layer begun; empty when the pre-scan stops
  };
  const NulCase cases[] = {
      {".pnt", "P1,1,2\r\nP2,1\0,2\r\nP3,1,2\r\n"s, 2, "（DPnt は書き込まれていません）"},
      {".tcp", "T1\0,1,2\r\n"s, 1, ""},  // the pre-scan reads it first
      {".cos", "1,1,A,B,1,1\r\no,k,n,p,a,1,\0\r\n"s, 2, "（DCos は書き込まれていません）"},
      {".hed", "\r\n\r\n1,A,9,,,,,,2,\0"s, 3, "（DHed は書き込まれていません）"},
  };
  for (const NulCase& c : cases) {
    SCOPED_TRACE(c.extension);
    DataSet data;
    data.Input(".hed", {"1,A,9,,,,,,2,"});
    if (std::string(c.extension) != ".tcp") data.Input(".tcp", {"T0,0,0"});
    data.InputBytes(c.extension, c.bytes);
    EXPECT_EQ(data.TryConvert(), data.dir.Name(std::string("D") + c.extension) + ":" +
                                     std::to_string(c.line) +
                                     ": NUL バイト (0x00) があります。ファイルが壊れています" + c.unwritten);
    // The layers before are whole, no part of the layer stopped in is left.
    EXPECT_EQ(fuzz::OutputFaults(data.dir.Path()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(data.dir.Path() / "w.wor"));
  }
  // A NUL after the byte 0x1A, which ends the file, is never read.
  DataSet after;
  after.InputBytes(".pnt", "P1,1,2\r\n\x1A\0"s);
  EXPECT_EQ(after.TryConvert(), std::nullopt);
}

TEST(HostileFieldsTest, AByteOrderMarkIsSkippedWithAWarning) {
  DataSet data;
  data.InputBytes(".hed", "\xEF\xBB\xBF" + testing::CrLfLines({"1,A,9,,,,,,2,"}));
  data.InputBytes(".pnt", "\xEF\xBB\xBF" + testing::CrLfLines({"P1,1,2", "P2,3,4"}));
  ASSERT_EQ(data.TryConvert(), std::nullopt);
  // The first record is read as it is, not hidden behind the mark.
  EXPECT_EQ(data.Output("Hed.mid")[0].substr(0, 6), "1,\"A\",");
  EXPECT_EQ(data.Output("Pnt.mid")[0].substr(0, 10), "\"P1\",1,2,,");
  for (const char* file : {"D.hed", "D.pnt"}) {
    EXPECT_TRUE(
        data.HasProgressLine(data.dir.Name(file) +
                             ": 先頭の UTF-8 の BOM (EF BB BF) を読み飛ばしました。このファイルは Shift-JIS "
                             "でなく UTF-8 で保存されているかもしれません"))
        << file;
  }
  // Not at the start, the same bytes are text of a field.
  DataSet inside;
  inside.InputBytes(".pnt", "P1,1,2\r\n\xEF\xBB\xBFP2,3,4\r\n");
  ASSERT_EQ(inside.TryConvert(), std::nullopt);
  EXPECT_EQ(inside.RawLines("Pnt.mid")[1].substr(0, 8), "\"\xEF\xBB\xBFP2\",");
}

}  // namespace
}  // namespace velmaran

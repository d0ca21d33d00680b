#include <gtest/gtest.h>

#include "test_support/files.h"
#include "test_support/filling_disk.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/layer_files.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using testing::FillingDisk;
using testing::ReadFile;
using testing::TempDir;

TEST(NumberFormatTest, WritesThousandthsRightAligned) {
  struct Case {
    int64_t milli;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {-1234500, 13, "    -1234.500"},
      {6789012, 13, "     6789.012"},
      {123456789, 13, "   123456.789"},
      {-5000, 13, "       -5.000"},
      {0, 13, "        0.000"},
      {-1, 11, "     -0.001"},
      {12345678901234, 13, "12345678901.234"},
      {INT64_MIN, 1, "-9223372036854775.808"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendMilli(out, c.milli, c.width);
    EXPECT_EQ(out, c.expected);
  }
  std::string out;
  AppendCoordinate(out, 2.0625, 13);
  AppendCoordinate(out, -2.0625, 13);
  EXPECT_EQ(out, "        2.063       -2.063");
  out.clear();
  AppendIntRight(out, 4, 6);
  AppendIntRight(out, -1, 6);
  EXPECT_EQ(out, "     4    -1");
}

TEST(LayerNamesTest, PrefixDigitNameAndLayerFileName) {
  EXPECT_EQ(PrefixDigitName("12AB"), "_12AB");
  EXPECT_EQ(PrefixDigitName("AB12"), "AB12");
  EXPECT_EQ(PrefixDigitName(""), "");
  EXPECT_EQ(PrefixDigitName("\x82\x4f"
                            "A"),
            "\x82\x4f"
            "A");  // a full-width digit is no digit
  EXPECT_EQ(LayerFileName("/out", "ABC", "Pnt", ".mif"), "/out/ABCPnt.mif");
  EXPECT_EQ(LayerFileName("/", "ABC", "Pnt", ".mif"), "/ABCPnt.mif");
  EXPECT_EQ(LayerFileName("", "ABC", "Pnt", ".TAB"), "ABCPnt.TAB");
}

TEST(LayerNamesTest, SplitsNamesAtTheLastSeparatorAndDot) {
  EXPECT_EQ(RemoveExtension("/data/ABC.hed"), "/data/ABC");
  EXPECT_EQ(RemoveExtension("/data/ABC"), "/data/ABC");
  EXPECT_EQ(RemoveExtension("/da.ta/ABC"), "/da.ta/ABC");
  EXPECT_EQ(RemoveExtension("a.b.c"), "a.b");
  EXPECT_EQ(ReplaceExtension("/out/work", ".wor"), "/out/work.wor");
  EXPECT_EQ(ReplaceExtension("/out/work.txt", ".wor"), "/out/work.wor");
  EXPECT_EQ(FilePart("/data/ABC"), "ABC");
  EXPECT_EQ(FilePart("ABC"), "ABC");
  EXPECT_EQ(FolderPart("/data/ABC"), "/data/");
  EXPECT_EQ(FolderPart("ABC"), "");
  // "表" is 0x95 0x5C: its trail byte is a backslash, not a separator here.
  EXPECT_EQ(FilePart("/d/\x95\x5c.hed"), "\x95\x5c.hed");
}

TEST(LayerFilesTest, WritesHeaderImportLineAndCoordSysLine) {
  TempDir dir;
  OutputFile mif;
  mif.Create(dir.Name("a.mif"));
  LayerExtent extent;
  extent.MinX = -50000;
  extent.MinY = -20000;
  extent.MaxX = 10000;
  extent.MaxY = 30000;
  const CoordSysLine local{"NonEarth Units \"m\" ", extent};
  WriteMifHeader(mif, &local, {"  X座標  Float", "  名称 Char(30)"});
  const CoordSysLine empty{"", LayerExtent{}};
  WriteCoordSysLine(mif, empty);
  mif.Close();
  EXPECT_EQ(ReadFile(dir.Path() / "a.mif"),
            testing::CrLfLines({"Version 300", "Charset \"WindowsJapanese\"", "Delimiter \",\"",
                                "CoordSys NonEarth Units \"m\"  Bounds (-20000,-50000) (30000,10000)",
                                "Columns 2", "  X座標  Float", "  名称 Char(30)", "Data", "",
                                "CoordSys  Bounds (2147483647,2147483647) (-2147483647,-2147483647)"}));

  OutputFile workspace;
  workspace.Create(dir.Name("w.wor"));
  WriteImportLine(workspace, "ABC", "Pnt");
  workspace.Close();
  EXPECT_EQ(ReadFile(dir.Path() / "w.wor"),
            "Import \"ABCPnt.mif\" Type \"MIF\" Into \"ABCPnt.TAB\" Overwrite\r\n");
}

TEST(MidRowTest, QuotesTextsDoublingQuotesAndWritesNumbersBare) {
  TempDir dir;
  OutputFile mid;
  mid.Create(dir.Name("a.mid"));
  MidRow(mid).Text("a\"b").Bare("").Int(-12).Text("").Text("\"q\"").End();
  MidRow(mid).Bare("007").End();
  mid.Close();
  EXPECT_EQ(ReadFile(dir.Path() / "a.mid"), "\"a\"\"b\",,-12,\"\",\"\"\"q\"\"\"\r\n007\r\n");
}

TEST(MidRowTest, LongRowsAndValuesKeepTheirOrder) {
  TempDir dir;
  OutputFile mid;
  mid.Create(dir.Name("a.mid"));
  // Values around and past the row's own buffer, quotes at its edges, and
  // more values than it holds.
  const std::string quotes(999, '"');
  const std::string longText = std::string(1500, 'x') + "\"" + std::string(700, 'y');
  const std::string longBare(3000, '7');
  std::string expected;
  MidRow row(mid);
  for (int i = 0; i < 40; ++i) {
    row.Text(quotes).Bare(longBare).Text(longText).Int(-i).Milli(-1234567, 13).Text(std::string(1000, 'z'));
    if (i > 0) expected += ",";
    expected += "\"" + std::string(1998, '"') + "\"," + longBare + ",\"" + std::string(1500, 'x') + "\"\"" +
                std::string(700, 'y') + "\"," + std::to_string(-i) + ",    -1234.567,\"" +
                std::string(1000, 'z') + "\"";
  }
  row.End();
  mid.Close();
  EXPECT_EQ(ReadFile(dir.Path() / "a.mid"), expected + "\r\n");
}

TEST(MidRowTest, ARowLeftUnfinishedIsTakenBackOut) {
  TempDir dir;
  {
    OutputFile mid;
    mid.Create(dir.Name("a.mid"));
    MidRow(mid).Text("done").End();
    try {
      MidRow row(mid);
      row.Text("P2").Bare("5").Bare("x");
      throw RunError("stopped");
    } catch (const RunError&) {
    }
  }  // a stopped run closes its files as they are
  EXPECT_EQ(ReadFile(dir.Path() / "a.mid"), "\"done\"\r\n");
}

TEST(OutputFileTest, CreateFailureNamesTheFileAndReason) {
  TempDir dir;
  OutputFile file;
  try {
    file.Create(dir.Name("no-such-folder/a.mif"));
    FAIL() << "created a file in a missing folder";
  } catch (const RunError& error) {
    std::string message = error.what();
    EXPECT_EQ(message.rfind(dir.Name("no-such-folder/a.mif") + ": ", 0), 0u) << message;
  }
}

TEST(OutputFileTest, AFullDiskStopsWithAMessageAndKeepsWhatWasWritten) {
  TempDir dir;
  FillingDisk disk(6);
  OutputFile file;
  file.Create(dir.Name("full.mid"), &disk);
  file.Line("abc");
  file.Line("defgh");
  try {
    file.Close();
    FAIL() << "closed a file the disk had no room for";
  } catch (const RunError& error) {
    EXPECT_EQ(Cp932ToUtf8Lossy(error.what()), dir.Name("full.mid") + ": ディスクに空き領域がありません");
  }
  EXPECT_EQ(ReadFile(dir.Path() / "full.mid"), "abc\r\nd");
}

}  // namespace
}  // namespace velmaran

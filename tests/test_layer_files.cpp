/*
 * Tests the helpers that write map layers. They cover fixed-point number text, name splitting for
 * POSIX and Windows syntax with double-byte code page 932 names, the header lines of a .mif file,
 * and the quoting rules of .mid rows. They also cover how OutputFile reports failures and what it
 * leaves on disk. Each file test creates an OutputFile in a temporary folder, writes through it,
 * closes it and compares the bytes read back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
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
  // AppendMilli writes a value given in thousandths with three decimals, padded on the left to the
  // width. A longer result is never cut, as the last two cases show, and INT64_MIN keeps its full
  // magnitude.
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
    toolkit::AppendMilli(out, c.milli, c.width);
    EXPECT_EQ(out, c.expected);
  }
  std::string out;
  // AppendCoordinate takes a double and rounds it to thousandths half away from zero, so 2.0625
  // becomes 2063 thousandths and prints as 2.063 for either sign.
  toolkit::AppendCoordinate(out, 2.0625, 13);
  toolkit::AppendCoordinate(out, -2.0625, 13);
  EXPECT_EQ(out, "        2.063       -2.063");
  out.clear();
  // AppendIntRight pads an integer to the width the same way, so appended fields follow one
  // another with no separator.
  toolkit::AppendIntRight(out, 4, 6);
  toolkit::AppendIntRight(out, -1, 6);
  EXPECT_EQ(out, "     4    -1");
}

TEST(LayerNamesTest, PrefixDigitNameAndLayerFileName) {
  // An underscore goes before a name starting with an ASCII digit; other names, the empty one
  // included, are returned unchanged.
  EXPECT_EQ(toolkit::PrefixDigitName("12AB"), "_12AB");
  EXPECT_EQ(toolkit::PrefixDigitName("AB12"), "AB12");
  EXPECT_EQ(toolkit::PrefixDigitName(""), "");
  EXPECT_EQ(toolkit::PrefixDigitName("\x82\x4f"
                                     "A"),
            "\x82\x4f"
            "A");  // a full-width digit is no digit
  // LayerFileName joins folder, base name, suffix and extension exactly as given and adds no
  // separator, so the folder must already end in one or be empty.
  EXPECT_EQ(toolkit::LayerFileName("/out/", "ABC", "Pnt", ".mif"), "/out/ABCPnt.mif");
  EXPECT_EQ(toolkit::LayerFileName("C:", "ABC", "Pnt", ".mif"), "C:ABCPnt.mif");
  EXPECT_EQ(toolkit::LayerFileName("/", "ABC", "Pnt", ".mif"), "/ABCPnt.mif");
  EXPECT_EQ(toolkit::LayerFileName("", "ABC", "Pnt", ".TAB"), "ABCPnt.TAB");
}

TEST(FileNamesTest, SplitAtTheLastSeparatorAndDotOfEachPlatform) {
  // On POSIX only '/' ends the folder, so a Windows path is all file part. On Windows '\\', '/'
  // and a colon after a drive letter end it, but a colon after a digit does not. The extension is
  // cut only at a dot after the folder part.
  struct Case {
    const char* name;
    const toolkit::NameSyntax& syntax;
    const char* folder;  // FolderPart
    const char* file;    // FilePart
    const char* withoutExtension;
  };
  // "表" is 95 5C, "ソ" 83 5C, "能" 94 5C: their second byte is a backslash,
  // never a separator; "/" and "." are never such a byte.
  const Case cases[] = {
      {"/data/ABC.hed", toolkit::kPosixNameSyntax, "/data/", "ABC.hed", "/data/ABC"},
      {"/data/ABC", toolkit::kPosixNameSyntax, "/data/", "ABC", "/data/ABC"},
      {"/da.ta/ABC", toolkit::kPosixNameSyntax, "/da.ta/", "ABC", "/da.ta/ABC"},
      {"a.b.c", toolkit::kPosixNameSyntax, "", "a.b.c", "a.b"},
      {"/", toolkit::kPosixNameSyntax, "/", "", "/"},
      {"C:\\d\\A.hed", toolkit::kPosixNameSyntax, "", "C:\\d\\A.hed", "C:\\d\\A"},
      {"/d/\x95\x5c.hed", toolkit::kPosixNameSyntax, "/d/", "\x95\x5c.hed", "/d/\x95\x5c"},
      {"C:\\d\\A.hed", toolkit::kWindowsNameSyntax, "C:\\d\\", "A.hed", "C:\\d\\A"},
      {"C:\\d.x\\A", toolkit::kWindowsNameSyntax, "C:\\d.x\\", "A", "C:\\d.x\\A"},
      {"d/e\\A.hed", toolkit::kWindowsNameSyntax, "d/e\\", "A.hed", "d/e\\A"},
      {"C:A.hed", toolkit::kWindowsNameSyntax, "C:", "A.hed", "C:A"},
      {"C:", toolkit::kWindowsNameSyntax, "C:", "", "C:"},
      {"\\\\server\\share\\A.hed", toolkit::kWindowsNameSyntax, "\\\\server\\share\\", "A.hed",
       "\\\\server\\share\\A"},
      {"1:A", toolkit::kWindowsNameSyntax, "", "1:A", "1:A"},
      // A district named 表示ソ能 in a folder 表 (95 5C 8E A6 83 5C 94 5C).
      {"C:\\\x95\x5c\\\x95\x5c\x8e\xa6\x83\x5c\x94\x5c.hed", toolkit::kWindowsNameSyntax, "C:\\\x95\x5c\\",
       "\x95\x5c\x8e\xa6\x83\x5c\x94\x5c.hed", "C:\\\x95\x5c\\\x95\x5c\x8e\xa6\x83\x5c\x94\x5c"},
      {"\x95\x5c.hed", toolkit::kWindowsNameSyntax, "", "\x95\x5c.hed", "\x95\x5c"},
      // A lone lead byte at the end swallows nothing.
      {"a\\\x95", toolkit::kWindowsNameSyntax, "a\\", "\x95", "a\\\x95"},
  };
  for (const Case& c : cases) {
    // Syntaxes are told apart by address, because each case refers to one of the two shared
    // instances.
    const bool windows = &c.syntax == &toolkit::kWindowsNameSyntax;
    SCOPED_TRACE(std::string(windows ? "Windows: " : "POSIX: ") + c.name);
    EXPECT_EQ(toolkit::FolderPart(c.name, c.syntax), c.folder);
    EXPECT_EQ(toolkit::FilePart(c.name, c.syntax), c.file);
    EXPECT_EQ(toolkit::RemoveExtension(c.name, c.syntax), c.withoutExtension);
    // The expected result is built from this case's name without its extension plus ".wor".
    EXPECT_EQ(toolkit::ReplaceExtension(c.name, ".wor", c.syntax), std::string(c.withoutExtension) + ".wor");
  }
  // NativeNameSyntax must return the instance matching the platform's file-name flag.
  EXPECT_EQ(&toolkit::NativeNameSyntax(),
            platform::kWindowsFileNames ? &toolkit::kWindowsNameSyntax : &toolkit::kPosixNameSyntax);
}

TEST(FileNamesTest, JoinAddsASeparatorOnlyWhereTheFolderLacksOne) {
  struct Case {
    const char* folder;
    const toolkit::NameSyntax& syntax;
    const char* joined;  // with the name "A.wor"
  };
  // A separator of the syntax's own kind is added only when the folder is non-empty and does not
  // already end in a separator or, on Windows, a drive colon. On Windows a folder ending in '/' is
  // left as it is.
  const Case cases[] = {
      {"", toolkit::kPosixNameSyntax, "A.wor"},
      {"out", toolkit::kPosixNameSyntax, "out/A.wor"},
      {"out/", toolkit::kPosixNameSyntax, "out/A.wor"},
      {"/", toolkit::kPosixNameSyntax, "/A.wor"},
      {"\x95\x5c", toolkit::kPosixNameSyntax, "\x95\x5c/A.wor"},
      {"out", toolkit::kWindowsNameSyntax, "out\\A.wor"},
      {"out/", toolkit::kWindowsNameSyntax, "out/A.wor"},
      {"C:\\out\\", toolkit::kWindowsNameSyntax, "C:\\out\\A.wor"},
      {"C:", toolkit::kWindowsNameSyntax, "C:A.wor"},
      // The folder 表 ends in the byte 5C, which is not a separator.
      {"\x95\x5c", toolkit::kWindowsNameSyntax, "\x95\x5c\\A.wor"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::JoinFileName(c.folder, "A.wor", c.syntax), c.joined) << c.folder;
}

TEST(LayerFilesTest, WritesHeaderAndCoordSysLine) {
  TempDir dir;
  toolkit::OutputFile mif;
  mif.Create(dir.Name("a.mif"));
  toolkit::LayerExtent extent;
  extent.MinX = -50000;
  extent.MinY = -20000;
  extent.MaxX = 10000;
  extent.MaxY = 30000;
  // The projection text goes after "CoordSys " with its trailing blank, and the Bounds are written
  // Y before X: (MinY,MinX) then (MaxY,MaxX), giving (-20000,-50000) (30000,10000).
  const toolkit::CoordSysLine local{"NonEarth Units \"m\" ", extent};
  // The header has fixed Version, Charset and Delimiter lines, then the coordinate system line and
  // a column count taken from the list. The column lines follow as given, then Data and an empty
  // line, all ending in CRLF.
  toolkit::WriteMifHeader(mif, &local, {"  X座標  Float", "  名称 Char(30)"});
  // A default LayerExtent holds an inverted range of ±2147483647, so an extent that never took a
  // point is written with its minimum above its maximum.
  const toolkit::CoordSysLine empty{"", toolkit::LayerExtent{}};
  toolkit::WriteCoordSysLine(mif, empty);
  mif.Close();
  EXPECT_EQ(ReadFile(dir.Path() / "a.mif"),
            testing::CrLfLines({"Version 300", "Charset \"WindowsJapanese\"", "Delimiter \",\"",
                                "CoordSys NonEarth Units \"m\"  Bounds (-20000,-50000) (30000,10000)",
                                "Columns 2", "  X座標  Float", "  名称 Char(30)", "Data", "",
                                "CoordSys  Bounds (2147483647,2147483647) (-2147483647,-2147483647)"}));
}

TEST(MidRowTest, QuotesTextsDoublingQuotesAndWritesNumbersBare) {
  TempDir dir;
  toolkit::OutputFile mid;
  mid.Create(dir.Name("a.mid"));
  // Text quotes its value and doubles inner quotes, while Bare and Int write theirs as is. Values
  // are joined by commas and End adds CRLF. An empty Text still gets its quotes, but an empty Bare
  // leaves nothing between the commas.
  toolkit::MidRow(mid).Text("a\"b").Bare("").Int(-12).Text("").Text("\"q\"").End();
  toolkit::MidRow(mid).Bare("007").End();
  mid.Close();
  EXPECT_EQ(ReadFile(dir.Path() / "a.mid"), "\"a\"\"b\",,-12,\"\",\"\"\"q\"\"\"\r\n007\r\n");
}

TEST(MidRowTest, LongRowsAndValuesKeepTheirOrder) {
  TempDir dir;
  toolkit::OutputFile mid;
  mid.Create(dir.Name("a.mid"));
  // Values around and past the row's own buffer, quotes at its edges, and
  // more values than it holds.
  const std::string quotes(999, '"');
  const std::string longText = std::string(1500, 'x') + "\"" + std::string(700, 'y');
  const std::string longBare(3000, '7');
  std::string expected;
  toolkit::MidRow row(mid);
  // Forty rounds of six values make one row of about 330,000 bytes, checking that values larger
  // than the row's buffer are neither split nor reordered.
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
  toolkit::OutputFile mid;
  mid.Create(dir.Name("a.mid"));
  toolkit::MidRow(mid).Text("done").End();
  try {
    toolkit::MidRow row(mid);
    // The exception destroys the row before End is reached, and the file must keep only the
    // finished first row.
    row.Text("P2").Bare("5").Bare("x");
    throw toolkit::RunError(toolkit::UserText::FromUtf8("stopped"));
  } catch (const toolkit::RunError&) {
  }
  mid.Close();
  EXPECT_EQ(ReadFile(dir.Path() / "a.mid"), "\"done\"\r\n");
}

TEST(MidRowTest, ABareValueHoldingAQuoteIsWrittenAsAText) {
  // Bare, "2"5" would open a text at its quote that runs on over the values
  // after it; as a text the row keeps its shape and the value its bytes.
  TempDir dir;
  toolkit::OutputFile mid;
  mid.Create(dir.Name("a.mid"));
  // A lone quote becomes a text holding one doubled quote, while bare values without a quote, the
  // empty one included, stay bare.
  toolkit::MidRow(mid).Bare("2\"5").Bare("\"").Bare("12.5").Bare("").Text("x").End();
  mid.Close();
  EXPECT_EQ(ReadFile(dir.Path() / "a.mid"), "\"2\"\"5\",\"\"\"\",12.5,,\"x\"\r\n");
}

TEST(OutputFileTest, CreateFailureNamesTheFileAndReason) {
  TempDir dir;
  toolkit::OutputFile file;
  try {
    file.Create(dir.Name("no-such-folder/a.mif"));
    FAIL() << "created a file in a missing folder";
  } catch (const toolkit::RunError& error) {
    std::string message = error.what();
    // rfind at position 0 checks that the message begins with the file name and ": ", leaving the
    // reason's wording unchecked.
    EXPECT_EQ(message.rfind(dir.Name("no-such-folder/a.mif") + ": ", 0), 0u) << message;
  }
}

TEST(OutputFileTest, AFullDiskStopsWithAMessageAndLeavesNoPartOfTheFile) {
  TempDir dir;
  testing::WriteFile(dir.Path() / "full.mid", "an earlier run's file");
  // The file is written through a FillingDisk; the test expects no error from the Line calls, only
  // from Close.
  FillingDisk disk(6);
  {
    toolkit::OutputFile file;
    file.Create(dir.Name("full.mid"), &disk);
    file.Line("abc");
    file.Line("defgh");
    try {
      file.Close();
      FAIL() << "closed a file the disk had no room for";
    } catch (const toolkit::RunError& error) {
      // The message is compared after converting it from code page 932: the file name, a colon,
      // then the reason.
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()),
                dir.Name("full.mid") + ": ディスクに空き領域がありません");
    }
  }
  // The name keeps what it had; the part written is gone with its temporary name.
  EXPECT_EQ(ReadFile(dir.Path() / "full.mid"), "an earlier run's file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace velmaran

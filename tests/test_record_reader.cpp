#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/lin_records.h"
#include "records/pol_records.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/fields.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> ReadAll(const std::string& bytes) {
  TempDir dir;
  WriteFile(dir.Path() / "in.txt", bytes);
  toolkit::RecordReader reader;
  EXPECT_TRUE(reader.Open(dir.Name("in.txt")));
  std::vector<std::string> records;
  std::string_view line;
  while (reader.ReadLine(line)) records.emplace_back(line);
  return records;
}

using Records = std::vector<std::string>;

TEST(RecordReaderTest, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string bytes;
    Records expected;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},            // a lone LF also ends a line
      {"a\r\n\r\nb", {"a", "", "b"}},    // empty lines are records; the last needs no line end
      {"a\r\n\r\n", {"a", ""}},          // one empty record before the end
      {"a\n\rb", {"a", "", "b"}},        // LF then CR: two line ends
      {"  a , b  \r\n", {"  a , b  "}},  // never trimmed
      {"\x1A", {}},                      // only the end-of-file byte
      {"a\r\nb\x1A"
       "c\r\n",
       {"a", "b"}},  // 0x1A ends the input
      {"a\r\n\x1A", {"a"}},
      {"\x82\xa0,\x82\xa2\r\n", {"\x82\xa0,\x82\xa2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.expected) << "input: " << c.bytes;
}

TEST(RecordReaderTest, ReadsLinesLongerThanItsBlockAndCrLfAcrossBlocks) {
  const std::string longLine(3 * 1024 * 1024 + 17, 'x');
  EXPECT_EQ(ReadAll(longLine + "\r\nshort\r\n"), (Records{longLine, "short"}));

  // The CR of a CR LF as the last byte of the first block.
  const std::string first((1 << 20) - 1, 'y');
  EXPECT_EQ(ReadAll(first + "\r\nz"), (Records{first, "z"}));
  EXPECT_EQ(ReadAll(first + "\r"), (Records{first}));
}

TEST(RecordReaderTest, OnlyAMissingFileIsTakenForMissing) {
  TempDir dir;
  toolkit::RecordReader reader;
  EXPECT_FALSE(reader.Open(dir.Name("missing.pnt")));
  // Anything else that cannot be opened stops the run, saying why.
  try {
    reader.Open(dir.Path().string());
    FAIL() << "a folder was opened";
  } catch (const toolkit::RunError& error) {
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()), dir.Path().string() + ": フォルダです");
  }
  platform::SystemError why;
  EXPECT_FALSE(reader.Open(dir.Path().string(), why));
  EXPECT_EQ(why.kind, platform::ErrorKind::IsAFolder);
}

// A judge of the text riding along with a reader sees the file as the reader
// hands it out: the mark, then every line, those read only to the end too.
TEST(RecordReaderTest, AWatchSeesEveryLineTheReaderReads) {
  struct Seen final : toolkit::LineWatch {
    std::vector<std::string> events;
    void Start(bool byteOrderMark) override { events.push_back(byteOrderMark ? "start mark" : "start"); }
    void Line(uint64_t number, std::string_view bytes) override {
      events.push_back(std::to_string(number) + " " + std::string(bytes));
    }
  };
  const struct {
    std::string bytes;
    std::vector<std::string> events;
  } cases[] = {
      {"a\r\n\r\nb", {"start", "1 a", "2 ", "3 b"}},
      {"\xEF\xBB\xBF"
       "a\r\n",
       {"start mark", "1 a"}},
      {"\xEF\xBB\xBF", {"start mark"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir.Path() / "in.txt", c.bytes);
    toolkit::RecordReader reader;
    ASSERT_TRUE(reader.Open(dir.Name("in.txt")));
    Seen seen;
    reader.Watch(&seen);
    std::string_view first;
    if (reader.ReadLine(first)) reader.SkipRest();  // the reader's own work takes one line
    EXPECT_EQ(seen.events, c.events) << c.bytes;
  }
}

TEST(SplitFieldTest, TakesFieldsOffTheFront) {
  struct Case {
    std::string_view line;
    Records fields;  // four calls
  };
  const Case cases[] = {
      {"a,,b", {"a", "", "b", ""}},
      {"a,b,", {"a", "b", "", ""}},
      {"", {"", "", "", ""}},
      {" a ,\"b\"", {" a ", "\"b\"", "", ""}},
  };
  for (const Case& c : cases) {
    std::string_view line = c.line;
    Records fields;
    for (int i = 0; i < 4; ++i) fields.emplace_back(toolkit::SplitField(line));
    EXPECT_EQ(fields, c.fields) << "line: " << c.line;
  }
}

// What follows a record's fields is kept apart: a comparison of two deliveries
// sees a change there. One field alone reads as the whole record gives it.
TEST(RecordTest, KeepsTheTextPastItsFieldsAndReadsOneFieldAlone) {
  struct Case {
    std::string_view line;
    std::string_view name, kind, rest;
  };
  const Case cases[] = {
      {"P1,2", "P1", "2", ""}, {"P1,2,", "P1", "2", ""}, {"P1,2,x,,y", "P1", "2", "x,,y"},
      {"P1", "P1", "", ""},    {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const records::VertexRecord vertex = records::RecordOf<records::PolVertex>(c.line);
    EXPECT_EQ(vertex[records::PolVertex::PointName], c.name) << c.line;
    EXPECT_EQ(vertex[records::PolVertex::SegmentKind], c.kind) << c.line;
    EXPECT_EQ(vertex.rest, c.rest) << c.line;
    EXPECT_EQ(records::FieldOfLine<records::PolVertex>(c.line, records::PolVertex::SegmentKind), c.kind)
        << c.line;
  }
  // A boundary's head loses its enclosing quotes either way.
  EXPECT_EQ(records::FieldOfLine<records::LinBoundary>("\"2,3\"", records::LinBoundary::Vertices), "3");
  EXPECT_EQ(records::RecordOf<records::LinBoundary>("\"2,3\"")[records::LinBoundary::BoundaryKind], "2");
}

}  // namespace
}  // namespace velmaran

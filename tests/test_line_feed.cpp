#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/interruption.h"
#include "toolkit/line_feed.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

using testing::TempDir;
using testing::WriteFile;

struct Taken {
  std::vector<std::pair<uint64_t, std::string>> lines;  // number, bytes
  bool byteOrderMark = false;
  uint64_t bytes = 0;
};

Taken TakeAll(toolkit::RecordReader& reader) {
  Taken taken;
  taken.byteOrderMark = reader.SkippedByteOrderMark();
  taken.bytes = reader.SizeAtOpen();
  std::string_view line;
  while (reader.ReadLine(line)) taken.lines.emplace_back(reader.LineNumber(), line);
  return taken;
}

// Reads the file with a reader whose lines go to the feed, on a thread of its own.
std::thread ReadInto(toolkit::LineFeed& feed, std::string path) {
  return std::thread([&feed, path = std::move(path)] {
    toolkit::RecordReader reader;
    if (!reader.Open(path)) return feed.Missing();
    feed.SetSize(reader.SizeAtOpen());
    reader.Watch(&feed);
    reader.SkipRest();
  });
}

std::string ManyLines(size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += "P" + std::to_string(i) + ",-12345.678,98765.432\r\n";
  return bytes;
}

// What a reader takes from a feed is what a reader of the file reads: the
// same records, numbers, byte-order mark and size, whatever the blocks are
// and however far the reading may get ahead.
TEST(LineFeedTest, AReaderOnTheFeedTakesWhatAReaderOfTheFileReads) {
  const std::string longLine(700 * 1024, 'x');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"every line end", "a\r\nb\rc\n\r\n\nd"},
      {"empty lines and blanks kept", "\r\n  a , b  \r\n\r\n"},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "a,b\r\n"},
      {"end-of-file byte",
       "a\r\nb\x1A"
       "c\r\n"},
      {"lines longer than a block", longLine + "\r\nshort\r\n" + longLine},
      {"many blocks of short lines", ManyLines(60000)},
  };
  for (const auto& c : cases) {
    for (const size_t maxBlocks : {size_t{0}, size_t{1}, size_t{16}}) {
      SCOPED_TRACE(std::string(c.name) + ", blocks ahead " + std::to_string(maxBlocks));
      TempDir dir;
      WriteFile(dir.Path() / "in.txt", c.bytes);
      toolkit::RecordReader own;
      ASSERT_TRUE(own.Open(dir.Name("in.txt")));
      const Taken expected = TakeAll(own);

      toolkit::LineFeed feed(dir.Name("in.txt"), maxBlocks);
      std::thread reading = ReadInto(feed, dir.Name("in.txt"));
      toolkit::RecordReader taker;
      ASSERT_TRUE(taker.Open(dir.Name("in.txt"), &feed));
      const Taken taken = TakeAll(taker);
      reading.join();
      EXPECT_EQ(taken.lines, expected.lines);
      EXPECT_EQ(taken.byteOrderMark, expected.byteOrderMark);
      EXPECT_EQ(taken.bytes, c.bytes.size());
    }
  }
}

// With one block allowed ahead the reading waits for its taker; a taker
// that goes, or one that starts on a later file without ever taking this
// one, lets it read on. Either fault would hang here.
TEST(LineFeedTest, ATakerThatGoesNeverHoldsTheReadingUp) {
  TempDir dir;
  WriteFile(dir.Path() / "a.txt", ManyLines(100000));
  WriteFile(dir.Path() / "b.txt", ManyLines(100000));
  {
    toolkit::LineFeed feed(dir.Name("a.txt"), 1);
    std::thread reading = ReadInto(feed, dir.Name("a.txt"));
    {
      toolkit::RecordReader taker;
      ASSERT_TRUE(taker.Open(dir.Name("a.txt"), &feed));
      std::string_view line;
      ASSERT_TRUE(taker.ReadLine(line));
      EXPECT_EQ(line, "P0,-12345.678,98765.432");
    }
    reading.join();
  }
  toolkit::LineFeed first(dir.Name("a.txt"), 1);
  toolkit::LineFeed second(dir.Name("b.txt"), 1);
  second.Follow(first);
  std::thread reading([&] {
    for (auto [feed, name] : {std::pair{&first, "a.txt"}, std::pair{&second, "b.txt"}}) {
      toolkit::RecordReader reader;
      reader.Open(dir.Name(name));
      reader.Watch(feed);
      reader.SkipRest();
    }
  });
  toolkit::RecordReader taker;
  ASSERT_TRUE(taker.Open(dir.Name("b.txt"), &second));
  EXPECT_EQ(TakeAll(taker).lines.size(), 100000u);
  reading.join();
  // The lines of the file it passed are gone: a late taker is told, not handed nothing.
  toolkit::RecordReader late;
  EXPECT_THROW(late.Open(dir.Name("a.txt"), &first), toolkit::RunError);
}

// A file whose reading never starts is missing to the taker; one whose
// reading stops before the end stops the taker with the file's name, also
// when it was waiting already.
TEST(LineFeedTest, AReadingThatEndsEarlyTellsTheTaker) {
  {
    toolkit::LineFeed feed("D.pnt", 0);
    feed.Missing();
    toolkit::RecordReader taker;
    EXPECT_FALSE(taker.Open("D.pnt", &feed));
  }
  const std::string stopped = "D.pnt: 読み終える前に読むのをやめました";
  {
    toolkit::LineFeed feed("D.pnt", 0);
    feed.Abandon();
    toolkit::RecordReader taker;
    try {
      taker.Open("D.pnt", &feed);
      ADD_FAILURE() << "an abandoned feed was opened";
    } catch (const toolkit::RunError& error) {
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()), stopped);
    }
  }
  toolkit::LineFeed waited("D.pnt", 0);
  waited.Start(false);
  waited.Line(1, "P1,1,2");
  std::thread reading([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    waited.Abandon();
  });
  toolkit::RecordReader taker;
  ASSERT_TRUE(taker.Open("D.pnt", &waited));
  try {
    std::string_view line;
    while (taker.ReadLine(line)) {
    }
    ADD_FAILURE() << "the end of an abandoned reading was taken for the end of the file";
  } catch (const toolkit::RunError& error) {
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(error.what()), stopped);
  }
  reading.join();
}

// Both sides wait in turns that answer a stop asked for.
TEST(LineFeedTest, AStopAskedForEndsEveryWait) {
  toolkit::LineFeed never("D.pnt", 0);
  toolkit::LineFeed full("D.pol", 1);
  full.Start(false);
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    toolkit::RequestStop();
  });
  toolkit::RecordReader taker;
  EXPECT_THROW(taker.Open("D.pnt", &never), toolkit::Interrupted);
  const std::string line(300 * 1024, 'x');  // each line a block of its own
  EXPECT_THROW(
      {
        full.Line(1, line);
        full.Line(2, line);  // no taker: the second block waits
      },
      toolkit::Interrupted);
  stopper.join();
  toolkit::ClearStopRequest();
}

}  // namespace
}  // namespace velmaran

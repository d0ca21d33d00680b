// The integrity check on broken data sets: files cut short, lines dropped,
// repeated or swapped, fields garbled, bytes that are no text. It never
// stops on them (only a failed read or a NUL byte, which marks a damaged
// file, would), and what it gives stays whole:
// every finding names a known item and a file of the data set, and the
// outline's bounds hold every ring.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/check_data_set.h"
#include "check/check_items.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran::check {
namespace {

namespace fs = std::filesystem;

const char* const kExtensions[] = {".hed", ".tcp", ".pnt", ".atr", ".pol", ".cos", ".und", ".lin", ".map"};

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// One random change to a file's lines.
void Garble(std::vector<std::string>& lines, std::mt19937& random) {
  if (lines.empty()) return;
  std::uniform_int_distribution<size_t> pick(0, lines.size() - 1);
  std::string& line = lines[pick(random)];
  switch (random() % 7) {
    case 0: lines.erase(lines.begin() + static_cast<long>(pick(random))); break;
    case 1: lines.insert(lines.begin() + static_cast<long>(pick(random)), lines[pick(random)]); break;
    case 2: std::swap(lines[pick(random)], lines[pick(random)]); break;
    case 3: lines.resize(pick(random)); break;  // cut short
    case 4:
      if (!line.empty()) line[random() % line.size()] = static_cast<char>(random() % 256);
      break;
    case 5: {  // a field replaced by a number of another size or by text
      const char* replacements[] = {"-99999999999", "1e308", "x", "", "0", "2147483648", "３", "\x82"};
      const size_t comma = line.find(',');
      line = std::string(replacements[random() % 8]) + (comma == std::string::npos ? "" : line.substr(comma));
      break;
    }
    case 6: line.append(random() % 30, ','); break;
  }
}

TEST(CheckBadInputTest, BrokenDistrictsGiveWholeResults) {
  std::mt19937 random(4242);
  testing::TempDir dir;
  std::vector<std::vector<std::string>> sample;
  for (const char* extension : kExtensions) {
    sample.push_back(SplitLines(
        testing::ReadFile(testing::SourceDir() / "examples/sample" / (std::string("MIHON") + extension))));
  }
  for (int round = 0; round < 200; ++round) {
    bool holdsNul = false;
    for (size_t file = 0; file < sample.size(); ++file) {
      std::vector<std::string> lines = sample[file];
      const int changes = static_cast<int>(random() % 4);
      for (int change = 0; change < changes; ++change) Garble(lines, random);
      std::string bytes;
      for (const std::string& line : lines) bytes += line + "\r\n";
      if (random() % 20 == 0) bytes.clear();
      holdsNul = holdsNul || bytes.find('\0') != std::string::npos;
      testing::WriteFile(dir.Path() / (std::string("D") + kExtensions[file]), bytes);
    }
    CheckResult result;
    try {
      result = CheckDataSet(dir.Name("D"));
    } catch (const toolkit::RunError& error) {
      // A NUL byte marks a damaged file: the check stops at its line, as the conversion does.
      ASSERT_TRUE(holdsNul) << "round " << round << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find("NUL"), std::string::npos) << error.what();
      continue;
    }
    int64_t listed = 0;
    for (const Finding& finding : result.findings) {
      ASSERT_NE(FindCheckItem(finding.code), nullptr);
      ASSERT_EQ(finding.file.rfind("D.", 0), 0u) << finding.file;
      // Only what concerns a whole file has no line: its absence, a header without a record, a habit of its
      // areas.
      if (finding.code != "missing-file" && finding.code != "header-field" &&
          finding.code != "area-pattern") {
        ASSERT_GE(finding.line, 1) << finding.code;
      }
      ++listed;
    }
    EXPECT_EQ(result.errors + result.warnings + result.infos, listed) << "round " << round;
    for (size_t parcel = 0; parcel < result.outline.Count(); ++parcel) {
      const OutlineRing ring = result.outline.Ring(parcel);
      for (size_t i = 0; i < ring.size(); ++i) {
        const MapPoint p = ring[i];
        ASSERT_TRUE(p.x >= result.outline.min.x && p.x <= result.outline.max.x &&
                    p.y >= result.outline.min.y && p.y <= result.outline.max.y)
            << "round " << round;
      }
    }
  }
}

TEST(CheckBadInputTest, MissingFilesAreSkippedAsTheConversionSkipsThem) {
  testing::TempDir dir;
  // An empty folder: each file missing, and nothing else.
  const CheckResult nothing = CheckDataSet(dir.Name("D"));
  EXPECT_EQ(nothing.findings.size(), 9u);
  for (const Finding& finding : nothing.findings) EXPECT_EQ(finding.code, "missing-file");
  EXPECT_EQ(nothing.errors, 4);  // .hed .pnt .atr .pol
  EXPECT_EQ(nothing.outline.Count(), 0u);

  // Figures without a point file: the vertices are not each an unknown point,
  // the missing file counts them; no point is unused.
  testing::CopySampleDistrict(dir.Path());
  fs::remove(dir.Path() / "D.pnt");
  const CheckResult noPoints = CheckDataSet(dir.Name("D"));
  for (const Finding& finding : noPoints.findings) {
    EXPECT_NE(finding.code, "unused-point");
    EXPECT_NE(finding.code, "unknown-point");
    if (finding.code == "missing-file") {
      // Every vertex record but those closing on their first, and the boundary's.
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(finding.message.Bytes()),
                "D.pnt がありません（そのために見つかった " + std::to_string(162 - 27 + 19) +
                    " 件の指摘は一件ずつ挙げていません）");
    }
  }
  for (const ItemTotal& total : noPoints.totals) EXPECT_NE(total.code, "unknown-point");

  // Parcels without a figure file are not each reported as lacking a figure.
  testing::CopySampleDistrict(dir.Path());
  fs::remove(dir.Path() / "D.pol");
  for (const Finding& finding : CheckDataSet(dir.Name("D")).findings) {
    EXPECT_NE(finding.code, "attributes-without-figure");
  }
}

// The bytes of every line are judged as the file's records are read (blank
// lines and lines after the last group too), and a line's encoding finding
// comes before the line's other findings, as when each file was judged first.
TEST(CheckBadInputTest, EveryLineOfAFileIsJudgedAsText) {
  testing::TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  std::string points = testing::ReadFile(dir.Path() / "D.pnt");
  const size_t firstComma = points.find(',');
  points.replace(firstComma + 1, 1, "\xFF");  // line 1: an X座標 that is no number, nor text
  points += "\r\n\xFF\xFF\r\n";               // a blank line, then a line of two bad bytes
  testing::WriteFile(dir.Path() / "D.pnt", points);
  const size_t pointLines = SplitLines(points).size();
  const std::string cos = testing::ReadFile(dir.Path() / "D.cos");
  testing::WriteFile(dir.Path() / "D.cos", cos + "\x80\r\n");  // after the last group
  const size_t cosLines = SplitLines(cos).size() + 1;

  std::vector<std::string> firstLine;
  std::vector<int64_t> encodingLines;
  for (const Finding& finding : CheckDataSet(dir.Name("D")).findings) {
    if (finding.file == "D.pnt" && finding.line == 1) firstLine.emplace_back(finding.code);
    if (finding.code == "encoding") encodingLines.push_back(finding.line);
  }
  ASSERT_GE(firstLine.size(), 2u);
  EXPECT_EQ(firstLine[0], "encoding");
  EXPECT_EQ(encodingLines,
            (std::vector<int64_t>{1, static_cast<int64_t>(pointLines), static_cast<int64_t>(cosLines)}));
}

TEST(CheckBadInputTest, FiguresHeapedOnOnePlaceDoNotKeepTheCheckForever) {
  // 2,000 figures on the same four points: every pair overlaps. The check
  // measures a bounded number of pairs and then says it stopped looking.
  testing::TempDir dir;
  std::vector<std::string> points = {"A,0.000,0.000", "B,0.000,10.000", "C,10.000,10.000", "D,10.000,0.000"};
  std::vector<std::string> figures;
  for (int figure = 0; figure < 2000; ++figure) {
    figures.push_back("1,1,,," + std::to_string(figure) + ",5");
    for (const char* name : {"A", "B", "C", "D", "A"}) figures.push_back(name);
  }
  testing::WriteFile(dir.Path() / "D.pnt", testing::CrLfLines(points));
  testing::WriteFile(dir.Path() / "D.pol", testing::CrLfLines(figures));
  const CheckResult result = CheckDataSet(dir.Name("D"));
  int64_t overlaps = 0;
  bool stopped = false;
  for (const Finding& finding : result.findings) {
    overlaps += finding.code == "overlap" && finding.severity == Severity::Error;
    stopped |= finding.code == "overlap" && finding.severity == Severity::Warning;
  }
  EXPECT_TRUE(stopped);
  EXPECT_GT(overlaps, 2000);
  EXPECT_LT(overlaps, 2000 * 1999 / 2);
}

}  // namespace
}  // namespace velmaran::check

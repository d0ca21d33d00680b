// The integrity check on the sample district: what it finds is the reviewed
// list under tests/golden/sample-check, and it joins exactly as the
// conversion does: every figure's ring is the region the conversion writes,
// also where names repeat and vertices are missing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/conversion_run.h"
#include "check/check_data_set.h"
#include "check/check_items.h"
#include "run/session.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran::check {
namespace {

namespace fs = std::filesystem;

// One finding a line: "FILE:LINE code 重要度 [key] <point> @x,y message", in UTF-8.
std::string FindingLine(const Finding& finding) {
  std::string line = finding.file + ":" + std::to_string(finding.line) + " " + std::string(finding.code) +
                     " " + std::string(SeverityName(finding.severity));
  if (finding.parcel) {
    line += " [" +
            toolkit::Cp932ToUtf8Lossy(finding.parcel->oaza + "," + finding.parcel->koaza + "," +
                                      finding.parcel->lot) +
            "]";
  }
  if (!finding.pointName.empty()) line += " <" + toolkit::Cp932ToUtf8Lossy(finding.pointName) + ">";
  if (finding.position) {
    line += " @" + std::to_string(finding.position->x) + "," + std::to_string(finding.position->y);
  }
  return line + " " + toolkit::Cp932ToUtf8Lossy(finding.message.Bytes());
}

std::vector<std::string> GoldenLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() != '#') lines.push_back(line);
  }
  return lines;
}

TEST(CheckSampleTest, FindsWhatTheReviewedListHolds) {
  const CheckResult result = CheckDataSet((testing::SourceDir() / "examples/sample/MIHON").string());
  std::vector<std::string> found;
  for (const Finding& finding : result.findings) found.push_back(FindingLine(finding));
  const std::vector<std::string> golden =
      GoldenLines(testing::SourceDir() / "tests/golden/sample-check/MIHON-findings.txt");
  EXPECT_EQ(found, golden);
  EXPECT_EQ(result.outline.Count(), 27u);
}

// The regions of a Pol.mif file, in order: their vertices in thousandths ("none" gives none).
std::vector<std::vector<MapPoint>> Regions(const fs::path& mif) {
  std::ifstream in(mif, std::ios::binary);
  std::vector<std::vector<MapPoint>> regions;
  std::string line;
  while (std::getline(in, line) && line.rfind("Data", 0) != 0) {
  }
  const auto milli = [](const std::string& text) {
    return static_cast<int32_t>(std::llround(std::stod(text) * 1000));
  };
  while (std::getline(in, line)) {
    if (line.rfind("none", 0) == 0) {
      regions.emplace_back();
    } else if (line.rfind("Region", 0) == 0) {
      std::getline(in, line);
      const int count = std::stoi(line);
      std::vector<MapPoint> region;
      for (int i = 0; i < count && std::getline(in, line); ++i) {
        const size_t split = line.find_first_not_of(' ', line.find(' ', line.find_first_not_of(' ')));
        region.push_back({milli(line.substr(0, split)), milli(line.substr(split))});
      }
      regions.push_back(region);
    }
  }
  return regions;
}

TEST(CheckSampleTest, EveryRingIsTheRegionTheConversionWrites) {
  testing::TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  // Ten boundary points given again further down at other places, and a
  // figure vertex that names no point: the registry picks one of each name
  // and skips the unknown vertex, for the layers and the check alike.
  std::string points = testing::ReadFile(dir.Path() / "D.pnt");
  std::vector<std::string> again;
  for (int i = 1; i <= 10; ++i) {
    again.push_back("P" + std::to_string(i) + ",-35100.000," + std::to_string(-5000 - i) +
                    ".000,14.00,1,2,3,202104,2,2,");
  }
  testing::WriteFile(dir.Path() / "D.pnt", points + testing::CrLfLines(again));
  std::string figures = testing::ReadFile(dir.Path() / "D.pol");
  const size_t p8 = figures.find("\r\nP8,");
  ASSERT_NE(p8, std::string::npos);
  figures.replace(p8, 5, "\r\nP8X,");
  testing::WriteFile(dir.Path() / "D.pol", figures);

  run::Session session;
  testing::RecordingProgress progress;
  app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
  const std::vector<std::vector<MapPoint>> regions = Regions(dir.Path() / "DPol.mif");

  const CheckResult result = CheckDataSet(dir.Name("D"));
  ASSERT_EQ(regions.size(), result.outline.Count());
  int compared = 0;
  for (size_t i = 0; i < regions.size(); ++i) {
    const OutlineRing outlineRing = result.outline.Ring(i);
    std::vector<MapPoint> ring;
    for (size_t v = 0; v < outlineRing.size(); ++v) ring.push_back(outlineRing[v]);
    if (regions[i].empty()) continue;  // fewer than three vertices found
    // The outline closes a ring by repeating its first point; a region does not.
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
      ring.pop_back();
    ASSERT_EQ(ring.size(), regions[i].size()) << "figure " << i;
    for (size_t v = 0; v < ring.size(); ++v) {
      EXPECT_EQ(ring[v].x, regions[i][v].x) << "figure " << i << " vertex " << v;
      EXPECT_EQ(ring[v].y, regions[i][v].y) << "figure " << i << " vertex " << v;
    }
    ++compared;
  }
  EXPECT_EQ(compared, 27);

  int duplicates = 0;
  bool unknownP8X = false;
  for (const Finding& finding : result.findings) {
    duplicates += finding.code == "duplicate-point";
    unknownP8X |= finding.code == "unknown-point" && finding.pointName == "P8X";
  }
  EXPECT_EQ(duplicates, 10);
  EXPECT_TRUE(unknownP8X);
}

}  // namespace
}  // namespace velmaran::check

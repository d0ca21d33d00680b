// Shapes made to stall the check: two comb-shaped parcels whose boundaries
// cross each other hundreds of thousands of times, a ring that crosses
// itself as often, and a district of many pairs each at the bound of what
// is measured. Each conversion ends in seconds (the CTest TIMEOUT of this
// program guards it) with its findings, and an interrupt or a stop asked
// for while the check works ends the run at once, leaving no lock and no
// temporary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "app/conversion_run.h"
#include "test_support/comb_ring.h"
#include "test_support/fault_district.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/interruption.h"
#if !defined(_WIN32)
#include "test_support/shell.h"
#endif

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using testing::FaultDistrict;
using Place = FaultDistrict::Place;

// A comb (test_support/comb_ring.h) with its south-west corner moved to `origin`.
std::vector<Place> Comb(int teeth, Place origin, bool lying) {
  std::vector<Place> ring;
  for (const testing::CombCorner& p : testing::CombRing(teeth, lying))
    ring.push_back({p.x + origin.x, p.y + origin.y});
  return ring;
}

// Adds the points of a ring named <prefix>0, <prefix>1, ...; gives their names.
std::vector<std::string> AddPoints(FaultDistrict& district, const std::string& prefix,
                                   const std::vector<Place>& ring) {
  std::vector<std::string> names;
  for (const Place& p : ring) {
    names.push_back(prefix + std::to_string(names.size()));
    district.AddPoint(names.back(), p);
  }
  return names;
}

// A parcel of 大字 2, 小字 1 and the lot number, with a figure of the ring.
void AddParcel(FaultDistrict& district, int lot, const std::vector<std::string>& ring) {
  const std::vector<std::string> key = {"2", "1", std::to_string(lot)};
  district.AddParcel(key, "1", district.AreaOf(ring, 1), {"S-1"});
  district.AddFigure(key, ring);
}

// Pairs of an upright and a lying comb, each pair at a place of its own north of the grid.
FaultDistrict CombPairs(int teeth, int pairs) {
  FaultDistrict district;
  const int64_t spacing = 4'000 * static_cast<int64_t>(teeth) + 10'000;
  for (int pair = 0; pair < pairs; ++pair) {
    const Place origin{FaultDistrict::kEast + (pair % 20) * spacing,
                       FaultDistrict::kNorth + 200'000 + (pair / 20) * spacing};
    const std::string prefix = "C" + std::to_string(pair) + "-";
    AddParcel(district, 2 * pair + 1, AddPoints(district, prefix + "U", Comb(teeth, origin, false)));
    AddParcel(district, 2 * pair + 2, AddPoints(district, prefix + "L", Comb(teeth, origin, true)));
  }
  return district;
}

// The findings of an item in the conversion's check report, UTF-8 lines.
std::vector<std::string> CheckLines(const fs::path& folder, const std::string& code) {
  std::vector<std::string> lines;
  for (const std::string& line : testing::ReadLinesUtf8(folder / "DCheck.csv")) {
    if (line.rfind("\"" + code + "\"", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// No lock and no temporary file left in the folder.
void ExpectNoLeftovers(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(name, "D.lock");
    EXPECT_FALSE(name.rfind("velmaran-", 0) == 0 && entry.path().extension() == ".tmp") << name;
  }
}

TEST(HostileShapesTest, TwoCombsCrossingEachOtherAreAnOverlapWhoseAreaIsNotMeasured) {
  // 299 teeth: 1,200 vertices each, crossing 357,008 times.
  testing::TempDir dir;
  FaultDistrict district = CombPairs(299, 1);
  district.Write(dir.Path(), "D");
  const auto converted = testing::RunConverter("-q D.hed w", dir.Path().string());
  ASSERT_EQ(converted.exitStatus, 0) << converted.err;
  const std::vector<std::string> overlaps = CheckLines(dir.Path(), "overlap");
  ASSERT_EQ(overlaps.size(), 1u);
  const std::string line = std::to_string(district.FigureLine({"2", "1", "2"}));
  EXPECT_NE(overlaps[0].find("\"エラー\""), std::string::npos) << overlaps[0];
  EXPECT_NE(overlaps[0].find("筆 2,1,1 と筆 2,1,2（" + line +
                             " 行目）が重なっています（境界が 4096 回を超えて交わるため、"
                             "重なりの面積は測っていません）"),
            std::string::npos)
      << overlaps[0];
  ExpectNoLeftovers(dir.Path());
}

TEST(HostileShapesTest, ARingCrossingItselfAHundredThousandTimesIsReportedAtItsFirstCrossing) {
  // The two combs of the test above as one ring: the upright comb's corners, then the lying one's.
  testing::TempDir dir;
  FaultDistrict district;
  const Place origin{FaultDistrict::kEast, FaultDistrict::kNorth + 200'000};
  std::vector<Place> ring = Comb(299, origin, false);
  const std::vector<Place> lying = Comb(299, origin, true);
  ring.insert(ring.end(), lying.begin(), lying.end());
  AddParcel(district, 1, AddPoints(district, "R", ring));
  district.Write(dir.Path(), "D");
  const auto converted = testing::RunConverter("-q D.hed w", dir.Path().string());
  ASSERT_EQ(converted.exitStatus, 0) << converted.err;
  const std::vector<std::string> faults = CheckLines(dir.Path(), "self-intersection");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("などで交わるか接しています（交わりが多いため、ほかの箇所は調べていません）"),
            std::string::npos)
      << faults[0];
  ExpectNoLeftovers(dir.Path());
}

#if !defined(_WIN32)
// 400 pairs of combs of 32 teeth: 4,096 crossings each, the most that is
// measured, so each pair is a long overlay and the check lasts a minute and
// more. The layers are written in a second or so.
TEST(HostileShapesTest, AnInterruptDuringTheCheckEndsTheRunAtOnce) {
  testing::TempDir dir;
  CombPairs(32, 400).Write(dir.Path(), "D");
  fs::create_directory(dir.Path() / "out");
  // Once the last layer is there the run only waits for its check.
  const auto result = testing::RunCommand(
      "(" + testing::ShellQuote(VELMARAN_CONVERT_PATH) +
          " -q ../D.hed w 2>../err & pid=$!; while [ ! -e DPol.mif ]; do sleep 0.05; done; sleep 0.5; "
          "kill -TERM $pid; wait $pid; echo \"status $?\")",
      (dir.Path() / "out").string());
  EXPECT_NE(result.out.find("status 143"), std::string::npos) << result.out << result.err;
  EXPECT_EQ(testing::ReadFile(dir.Path() / "err"), "velmaran-convert: 中断されました\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "out" / "w.wor"));
  ExpectNoLeftovers(dir.Path() / "out");
}
#endif

// The window's 中断 asks for the stop from its own thread while the run
// works on another: the run ends with Interrupted at once, its lock and
// unfinished files removed.
TEST(HostileShapesTest, AStopAskedForWhileTheCheckWorksEndsTheRun) {
  testing::TempDir dir;
  CombPairs(32, 400).Write(dir.Path(), "D");
  run::Session session;
  testing::RecordingProgress progress;
  auto run = std::async(std::launch::async,
                        [&] { app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress); });
  while (!fs::exists(dir.Path() / "DPol.mif")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  toolkit::RequestStop();
  EXPECT_THROW(run.get(), toolkit::Interrupted);
  toolkit::ClearStopRequest();
  EXPECT_FALSE(fs::exists(dir.Path() / "w.wor"));
  ExpectNoLeftovers(dir.Path());
}

}  // namespace
}  // namespace velmaran

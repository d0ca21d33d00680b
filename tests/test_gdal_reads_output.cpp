// The files we write must open in an independent MIF/MID reader: GDAL's
// ogrinfo reads every table of the sample district's output without a
// warning, with one feature per attribute row.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "app/conversion_run.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/shell.h"
#include "test_support/temp_dir.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;

bool HaveOgrInfo() { return std::system("command -v ogrinfo >/dev/null 2>&1") == 0; }

fs::path SampleHeader() {
  for (const auto& entry : fs::directory_iterator(testing::SourceDir() / "examples/sample")) {
    if (entry.path().extension() == ".hed") return entry.path();
  }
  return {};
}

size_t CountLines(const fs::path& path) {
  std::string text = testing::ReadFile(path);
  size_t lines = 0;
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return lines;
}

class GdalReadsOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveOgrInfo()) {
      if (std::getenv("CI") != nullptr) FAIL() << "ogrinfo (gdal-bin) is not installed";
      GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    }
    header = SampleHeader();
    ASSERT_FALSE(header.empty()) << "no sample district under examples/sample";
    run::Session session;
    testing::RecordingProgress progress;
    app::RunConversion(session, header.string(), dir.Name("sample"), progress);
  }

  testing::ProcessResult OgrInfo(const fs::path& mif) {
    return RunCommand("ogrinfo -ro -al " + ShellQuote(mif.string()), dir.Path().string());
  }

  TempDir dir;
  fs::path header;
};

TEST_F(GdalReadsOutputTest, EveryTableOpensWithOneFeaturePerRow) {
  size_t tables = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    if (entry.path().extension() != ".mif") continue;
    ++tables;
    fs::path mid = entry.path();
    mid.replace_extension(".mid");
    auto result = OgrInfo(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "") << "ogrinfo complained";
    EXPECT_EQ(result.out.find("ERROR"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Warning"), std::string::npos) << result.out;
    std::smatch count;
    ASSERT_TRUE(std::regex_search(result.out, count, std::regex("Feature Count: ([0-9]+)"))) << result.out;
    EXPECT_EQ(std::stoul(count[1]), CountLines(mid));
    // Every feature is listed, none stopped the reader early.
    size_t features = 0;
    for (size_t at = 0; (at = result.out.find("OGRFeature(", at)) != std::string::npos; ++at) ++features;
    EXPECT_EQ(features, CountLines(mid));
  }
  EXPECT_GE(tables, 1u);
}

TEST_F(GdalReadsOutputTest, TheHeaderTableDecodesItsJapaneseText) {
  std::string prefix = header.stem().string();
  auto result = OgrInfo(dir.Path() / (prefix + "Hed.mif"));
  EXPECT_NE(result.out.find("Feature Count: 1"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("測地成果 (String) = 測地成果２０００"), std::string::npos) << result.out;
}

// Reprojected by GDAL, a point of a layer lands where the zone's EPSG plane
// system puts it. The zones whose origin lies at 10 or 50 minutes of a degree
// are those a rounded longitude moves: six decimals put every point 6 cm
// (10', zone VII) or 3 cm (50', zone IX) off, for either datum. (The test of
// the clauses checks the decimals of every zone.)
TEST(GdalReprojectsTest, PointsOfFractionalZonesLandWithinAMillimetreOfTheEpsgSystem) {
  if (!HaveOgrInfo()) {
    if (std::getenv("CI") != nullptr) FAIL() << "gdal-bin is not installed";
    GTEST_SKIP() << "gdal-bin is not installed";
  }
  struct Case {
    int zone;
    int datum;  // 1: the old datum (Tokyo), 2: JGD2000
    int epsg;
  };
  const Case cases[] = {{7, 2, 2449}, {9, 2, 2451}, {7, 1, 30167}, {9, 1, 30169}};
  for (const Case& c : cases) {
    SCOPED_TRACE("zone " + std::to_string(c.zone) + ", EPSG:" + std::to_string(c.epsg));
    TempDir dir;
    testing::WriteFile(dir.Path() / "D.hed", testing::CrLfLines({"1,A," + std::to_string(c.zone) + ",,,,,," +
                                                                 std::to_string(c.datum) + ","}));
    testing::WriteFile(dir.Path() / "D.tcp", testing::CrLfLines({"T1,-30000,20000"}));
    run::Session session;
    testing::RecordingProgress progress;
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
    // Easting 20000, northing -30000, from the layer's system into the EPSG one.
    auto result = RunCommand(
        "gdalsrsinfo -o wkt1 DTcp.mif > layer.wkt && echo '20000 -30000' | "
        "gdaltransform -output_xy -s_srs layer.wkt -t_srs EPSG:" +
            std::to_string(c.epsg),
        dir.Path().string());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    double easting = 0;
    double northing = 0;
    ASSERT_EQ(std::sscanf(result.out.c_str(), "%lf %lf", &easting, &northing), 2) << result.out;
    EXPECT_NEAR(easting, 20000, 0.001);
    EXPECT_NEAR(northing, -30000, 0.001);
  }
}

}  // namespace
}  // namespace velmaran

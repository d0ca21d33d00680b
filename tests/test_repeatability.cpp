// Converting a district gives the same bytes every time, whatever ran before
// in the process or in the folder, and a run into a folder that holds an
// earlier run's files replaces every file it writes.
#include <gtest/gtest.h>

#include <map>

#include "app/conversion_run.h"
#include "test_support/files.h"
#include "test_support/filling_disk.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using testing::FilesWritten;
using Outputs = std::map<std::string, std::string>;

void Convert(run::Session& session, const testing::TempDir& dir) {
  testing::RecordingProgress progress;
  app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
}

// The sample district with fewer boundary points and figures, and no map sheets.
void WriteSmallerDistrict(const testing::TempDir& dir) {
  const std::string points = testing::ReadFile(dir.Path() / "D.pnt");
  testing::WriteFile(dir.Path() / "D.pnt", points.substr(0, points.find("P10,")));
  const std::string figures = testing::ReadFile(dir.Path() / "D.pol");
  testing::WriteFile(dir.Path() / "D.pol", figures.substr(0, figures.size() / 2));
  fs::remove(dir.Path() / "D.map");
}

TEST(RepeatabilityTest, TheSampleConvertsToTheSameBytesEveryTime) {
  testing::TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  run::Session session;
  Convert(session, dir);
  const Outputs first = FilesWritten(dir.Path());
  // Eleven pairs, the workspace, the QGIS project, and the check's report, workbook and point layer.
  ASSERT_EQ(first.size(), 28u);

  // Again in the same session (whose registries and coordinate system the first run filled) ...
  Convert(session, dir);
  EXPECT_EQ(FilesWritten(dir.Path()), first);
  // ... and in a fresh one.
  run::Session fresh;
  Convert(fresh, dir);
  EXPECT_EQ(FilesWritten(dir.Path()), first);
}

TEST(RepeatabilityTest, ARunIntoAFolderOfAnEarlierRunReplacesEveryFileItWrites) {
  testing::TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  WriteSmallerDistrict(dir);
  run::Session session;
  Convert(session, dir);
  const Outputs smaller = FilesWritten(dir.Path());
  for (const auto& [name, bytes] : smaller) fs::remove(dir.Path() / name);

  // The whole district first, then the smaller one over it: every file the
  // second run writes is exactly its own, shorter ones included.
  testing::CopySampleDistrict(dir.Path());
  run::Session other;
  Convert(other, dir);
  EXPECT_GT(FilesWritten(dir.Path()).at("DPnt.mid").size(), smaller.at("DPnt.mid").size());

  WriteSmallerDistrict(dir);
  Convert(other, dir);
  Outputs again = FilesWritten(dir.Path());
  // The map sheet layer of the first run stays, no longer imported by the workspace.
  EXPECT_EQ(again.erase("DMap.mif") + again.erase("DMap.mid"), 2u);
  EXPECT_EQ(again, smaller);
  EXPECT_EQ(smaller.at("w.wor").find("DMap"), std::string::npos);
}

TEST(RepeatabilityTest, ARunAfterOneThatStoppedWritesTheSameBytesAsAFirstRun) {
  testing::TempDir dir;
  testing::CopySampleDistrict(dir.Path());
  run::Session session;
  Convert(session, dir);
  const Outputs clean = FilesWritten(dir.Path());

  for (const auto& [name, bytes] : clean) std::filesystem::remove(dir.Path() / name);
  size_t total = 0;
  for (const auto& [name, bytes] : clean) total += bytes.size();
  testing::FillingDisk full(total / 2);  // full half way
  session.disk = &full;
  EXPECT_THROW(Convert(session, dir), toolkit::RunError);
  EXPECT_NE(FilesWritten(dir.Path()), clean);
  session.disk = nullptr;
  Convert(session, dir);
  EXPECT_EQ(FilesWritten(dir.Path()), clean);
}

}  // namespace
}  // namespace velmaran

// The sample district converts to exactly the reviewed files under
// tests/golden/sample, byte for byte: every table, and the workspace.
#include <gtest/gtest.h>

#include <set>

#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(SampleGoldenTest, EveryOutputFileMatchesByteForByte) {
  testing::TempDir dir;
  const fs::path sample = testing::SourceDir() / "examples/sample/MIHON.hed";
  const fs::path golden = testing::SourceDir() / "tests/golden/sample";
  // A workspace named without a folder: the Import lines name bare files.
  auto result = testing::RunCommand(
      std::string(VELMARAN_CONVERT_PATH) + " -q " + testing::ShellQuote(sample.string()) + " sample",
      dir.Path().string());
  ASSERT_EQ(result.exitStatus, 0) << result.err;

  EXPECT_EQ(FileNames(dir.Path()), FileNames(golden));
  for (const std::string& name : FileNames(golden)) {
    EXPECT_TRUE(testing::ReadFile(dir.Path() / name) == testing::ReadFile(golden / name))
        << name << " differs from tests/golden/sample/" << name << " (diff the two to see where)";
  }
}

}  // namespace
}  // namespace velmaran

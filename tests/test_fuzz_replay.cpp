// Every input kept under fuzz/corpus/<target>/ and fuzz/regressions/<target>/
// goes through its fuzz target again, so that the inputs the fuzzer found
// (the crashing ones among them, once fixed) are answered in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "test_support/files.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using fuzz::FuzzTarget;

std::vector<fs::path> InputsUnder(const fs::path& folder) {
  std::vector<fs::path> inputs;
  // Without this check, fs::directory_iterator would throw for a target that has no folder here,
  // such as one without regressions; an absent folder gives no inputs instead.
  if (!fs::is_directory(folder)) return inputs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting makes every build replay the inputs in the same
  // order.
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// The registered targets' names become the test parameters, so each target is one test case.
std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const FuzzTarget& target : fuzz::FuzzTargets()) names.emplace_back(target.name);
  return names;
}

class FuzzReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplayTest, EveryKeptInputConvertsOrStopsWithARunError) {
  const FuzzTarget& target = *fuzz::FindFuzzTarget(GetParam());
  const fs::path fuzzDir = testing::SourceDir() / "fuzz";
  const std::vector<fs::path> corpus = InputsUnder(fuzzDir / "corpus" / target.name);
  // Only the corpus must hold inputs; an empty regressions folder adds nothing and is not a
  // failure.
  EXPECT_FALSE(corpus.empty()) << "no seed inputs for " << target.name;
  std::vector<fs::path> inputs = corpus;
  for (const fs::path& input : InputsUnder(fuzzDir / "regressions" / target.name)) inputs.push_back(input);

  for (const fs::path& input : inputs) {
    const std::string bytes = testing::ReadFile(input);
    // Any exception escaping the target fails the case, and the input's path is printed with it.
    EXPECT_NO_THROW(target.run({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) << input;
  }
}

// Each case is named after its target, so that name must be a valid gtest test name.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace velmaran

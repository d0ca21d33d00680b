// The user's guide of the Windows release (使い方.txt, made of these parts by
// tools/package-windows): every line in code page 932, which Notepad on any
// Japanese Windows reads, and no wider than a console of 80 columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/files.h"
#include "toolkit/cp932.h"

namespace velmaran {
namespace {

TEST(UserGuideTest, EveryLineIsShiftJisAndFitsEightyColumns) {
  for (const char* part : {"src/cli/usage.ja.txt", "src/win/usage.ja.txt"}) {
    SCOPED_TRACE(part);
    const std::string text = testing::ReadFile(testing::SourceDir() / part);
    size_t number = 0;
    for (size_t start = 0; start < text.size(); ++number) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      const auto cp932 = toolkit::TryUtf8ToCp932(line);
      ASSERT_TRUE(cp932.has_value()) << "line " << number + 1 << ": " << line;
      // A double-byte character takes two columns, a single byte one.
      EXPECT_LE(cp932->size(), 80u) << "line " << number + 1 << ": " << line;
      EXPECT_EQ(line.find_first_of("\t\r"), std::string::npos) << "line " << number + 1;
    }
    EXPECT_GT(number, 20u);
  }
}

}  // namespace
}  // namespace velmaran

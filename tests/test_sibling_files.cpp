#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/folder_listing.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/sibling_files.h"

namespace velmaran {
namespace {

using testing::TempDir;
using testing::Utf8Name;
using testing::Utf8Path;
using testing::WriteFile;

TEST(FolderListingTest, ListsFilesAndFoldersWithoutDotEntries) {
  TempDir dir;
  WriteFile(dir.Path() / "a.pnt", "");
  WriteFile(dir.Path() / Utf8Path("見本.HED"), "");
  std::filesystem::create_directory(dir.Path() / "sub");
  std::vector<std::string> names;
  platform::SystemError error;
  ASSERT_TRUE(platform::ListFolder(Utf8Name(dir.Path()), names, error));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.pnt", "sub", "見本.HED"}));

  names = {"stale"};
  EXPECT_FALSE(platform::ListFolder(Utf8Name(dir.Path() / "missing"), names, error));
  EXPECT_EQ(error.kind, platform::ErrorKind::NotFound);
  EXPECT_TRUE(names.empty());
}

// Names are compared as Windows compares them: ASCII letters in any case,
// every other character as it is. In code page 932 the second byte of a
// double-byte character may be an ASCII letter (ア is 0x83 0x41, ヂ 0x83 0x61):
// such bytes are never folded.
TEST(SiblingFilesTest, FindsTheNameWhateverTheCaseOfItsAsciiLetters) {
  struct Case {
    const char* name;
    std::vector<const char*> files;  // in the folder (UTF-8)
    const char* asked;               // the file part asked for (UTF-8)
    const char* found;               // "" for none
    std::vector<const char*> others;
  };
  const Case cases[] = {
      {"exact", {"D.pnt"}, "D.pnt", "D.pnt", {}},
      {"upper case", {"D.PNT"}, "D.pnt", "D.PNT", {}},
      {"base name too", {"mihon.Pnt"}, "MIHON.pnt", "mihon.Pnt", {}},
      {"none", {"D.pn", "D.pnt.bak", "DD.pnt"}, "D.pnt", "", {}},
      {"the exact spelling first", {"D.PNT", "D.pnt", "d.pnt"}, "D.pnt", "D.pnt", {"D.PNT", "d.pnt"}},
      {"else the first in byte order", {"d.pnt", "D.Pnt"}, "D.pnt", "D.Pnt", {"d.pnt"}},
      {"no fold inside a double-byte character", {"ヂ.pnt", "ア.PNT"}, "ア.pnt", "ア.PNT", {}},
      {"full-width letters are not ASCII", {"Ｄ.pnt"}, "ｄ.pnt", "", {}},
      {"a folder of the name counts", {"D.PNT/"}, "D.pnt", "D.PNT", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (std::string file : c.files) {
      if (file.back() == '/') {
        std::filesystem::create_directory(dir.Path() / Utf8Path(file.substr(0, file.size() - 1)));
      } else {
        WriteFile(dir.Path() / Utf8Path(file), "");
      }
    }
    // A file system blind to letter case (Windows) keeps one of names that
    // differ only in case: such a folder cannot be made there.
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
    if (static_cast<size_t>(entries) < c.files.size()) continue;
    const std::string folder = toolkit::Sjis(Utf8Name(dir.Path()) + "/");
    const toolkit::FoundFile found = toolkit::FindIgnoringCase(folder + toolkit::Sjis(c.asked));
    EXPECT_EQ(found.path, std::string(c.found).empty() ? "" : folder + toolkit::Sjis(c.found));
    std::vector<std::string> others;
    for (const char* other : c.others) others.push_back(toolkit::Sjis(other));
    EXPECT_EQ(found.others, others);
  }
}

TEST(SiblingFilesTest, AFolderThatCannotBeListedLeavesTheNameAsAsked) {
  TempDir dir;
  const std::string asked = dir.Name("missing/D.pnt");
  EXPECT_EQ(toolkit::FindIgnoringCase(asked).path, asked);
  EXPECT_TRUE(toolkit::FindIgnoringCase(asked).others.empty());
}

}  // namespace
}  // namespace velmaran

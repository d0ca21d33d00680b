/*
 * Tests the INI text helpers and the file class built on them. FindIniValue reads one value out of
 * a text. SetIniValue returns a new text with one value changed or added. IniFile applies both to
 * a file on disk: it reads defaults while the file is absent and rewrites the file on each write.
 * The file tests check the bytes left on disk and that the folder holds no extra entries
 * afterwards.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "app/ini_file.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"

namespace velmaran {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(FindIniValueTest, FollowsTheReadingRules) {
  // The text mixes CRLF and LF line ends, blanks and tabs around names and values, a repeated key,
  // a line without '=', a value holding '=', a repeated section and a last line with no line end,
  // so each case below probes one reading rule.
  const std::string text =
      "; comment=not a key of any section\r\n"
      "top=before any section\r\n"
      " \t[ a ]\t\r\n"
      " key1 \t=\t value one \t\r\n"
      "key1=second occurrence\r\n"
      "empty=\r\n"
      "noequals\r\n"
      "spaced = a = b \r\n"
      "[b]\n"
      "key1=b value\n"
      "[a]\r\n"
      "late=in a later section of the same name\r\n"
      "[\x83\x5d]\r\n"  // ゾ: its trail byte is "]"
      "k=zo\r\n"
      "[last]\r\n"
      "k=no line end";
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  // Only the first occurrence of a key in the first section of that name counts. Blanks around the
  // key and value are trimmed, but everything after the first '=' is kept. A key before any
  // section is found under no name, and section names match case by case. Looking up only the
  // first byte of the two-byte section name finds nothing, so the bracket inside that name does
  // not close the header early.
  const Case cases[] = {
      {"a", "key1", "value one"},   {"a", "empty", ""},        {"a", "noequals", std::nullopt},
      {"a", "spaced", "a = b"},     {"b", "key1", "b value"},  {"a", "late", std::nullopt},
      {"a", "top", std::nullopt},   {"", "top", std::nullopt}, {"c", "key1", std::nullopt},
      {"A", "key1", std::nullopt},  {"\x83\x5d", "k", "zo"},   {"\x83", "k", std::nullopt},
      {"last", "k", "no line end"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::FindIniValue(text, c.section, c.key), c.expected) << "[" << c.section << "] " << c.key;
  }
}

TEST(SetIniValueTest, ChangesOnlyTheOneValue) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // Only the changed line is rebuilt, as key, '=' and value, keeping the blanks before '=' and
  // dropping those after it. A new key goes right after the section's last key line and a new
  // section goes at the end, both in the text's own line end, or CRLF for an empty text. A value
  // is cut at its first line break.
  const Case cases[] = {
      {"first occurrence replaced, the rest byte for byte",
       "; head\r\n[a]\r\n x = old \t\r\nx=second\r\n[b]\r\nx=b\r\n", "a", "x", "new",
       "; head\r\n[a]\r\n x =new\r\nx=second\r\n[b]\r\nx=b\r\n"},
      {"LF line ends kept", "[a]\nx=1\ny=2\n", "a", "x", "10", "[a]\nx=10\ny=2\n"},
      {"missing key after the section's last key, before blank lines and comments",
       "[a]\r\nx=1\r\n\r\n; about b\r\n[b]\r\ny=2\r\n", "a", "k", "v",
       "[a]\r\nx=1\r\nk=v\r\n\r\n; about b\r\n[b]\r\ny=2\r\n"},
      {"missing key in a section without keys", "[a]\n; note\n[b]\n", "a", "k", "v",
       "[a]\nk=v\n; note\n[b]\n"},
      {"missing key in the last section without a final line end", "[a]\r\nx=1", "a", "k", "v",
       "[a]\r\nx=1\r\nk=v\r\n"},
      {"missing section at the end, in the file's line end", "[a]\nx=1", "b", "k", "v",
       "[a]\nx=1\n[b]\nk=v\n"},
      {"missing section after a final line end", "[a]\r\nx=1\r\n", "b", "k", "v",
       "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"empty text", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"a later section of the same name is left alone", "[a]\r\n[b]\r\n[a]\r\nk=old\r\n", "a", "k", "v",
       "[a]\r\nk=v\r\n[b]\r\n[a]\r\nk=old\r\n"},
      {"a value cannot end the line early", "[a]\r\nk=1\r\n", "a", "k", "one\r\n[evil]", "[a]\r\nk=one\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::SetIniValue(c.before, c.section, c.key, c.value), c.after) << c.name;
}

TEST(IniFileTest, MissingFileGivesDefaultsAndIsCreatedOnWrite) {
  TempDir dir;
  app::IniFile ini(dir.Name("new.Ini"));
  EXPECT_EQ(ini.ReadString("s", "k", "default"), "default");
  EXPECT_EQ(ini.ReadInteger("s", "n", -3), -3);
  ASSERT_TRUE(ini.WriteString("s", "k", "v"));
  // Values are stored as text; ReadInteger then parses "0x10" as hexadecimal, giving 16.
  ASSERT_TRUE(ini.WriteString("s", "n", "0x10"));
  EXPECT_EQ(ReadFile(dir.Path() / "new.Ini"), "[s]\r\nk=v\r\nn=0x10\r\n");
  EXPECT_EQ(ini.ReadInteger("s", "n", -3), 16);
  // A second object on the same name reads back from disk what the first one wrote.
  EXPECT_EQ(app::IniFile(dir.Name("new.Ini")).ReadString("s", "k", ""), "v");
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(IniFileTest, RewriteKeepsPermissionsAndLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "file modes are POSIX's, and Windows makes links only with rights of its own";
#else
  TempDir dir;
  WriteFile(dir.Path() / "real.Ini", "[s]\nk=1\n");
  std::filesystem::permissions(dir.Path() / "real.Ini", std::filesystem::perms(0640));
  std::filesystem::create_symlink("real.Ini", dir.Path() / "link.Ini");
  // The write goes through the symbolic link, so the target is rewritten while the link stays a
  // link and the target keeps its 0640 mode.
  ASSERT_TRUE(app::IniFile(dir.Name("link.Ini")).WriteString("s", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.Ini"));
  EXPECT_EQ(ReadFile(dir.Path() / "real.Ini"), "[s]\nk=2\n");
  struct stat info {};
  ASSERT_EQ(::stat((dir.Path() / "real.Ini").c_str(), &info), 0);
  // Only the permission bits are compared; 07777 masks out the file-type bits of st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
#endif
}

TEST(IniFileTest, WriteFailsCleanly) {
  TempDir dir;
  WriteFile(dir.Path() / "file", "not a folder");
  std::filesystem::create_directory(dir.Path() / "folder.Ini");

  // A missing folder and a path through a regular file both fail without creating anything.
  EXPECT_FALSE(app::IniFile(dir.Name("missing/a.Ini")).WriteString("s", "k", "v"));
  EXPECT_FALSE(app::IniFile(dir.Name("file/a.Ini")).WriteString("s", "k", "v"));
  // A name that cannot be read is not replaced by a file that lost its contents.
  EXPECT_FALSE(app::IniFile(dir.Name("folder.Ini")).WriteString("s", "k", "v"));

  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
  EXPECT_EQ(ReadFile(dir.Path() / "file"), "not a folder");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder.Ini"));
  // Only the plain file and the folder made above remain, so no failed write left a temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

}  // namespace
}  // namespace velmaran

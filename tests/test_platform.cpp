// The platform layer: the rules of Windows names and command lines (plain
// text, the same everywhere), worker processes and their words, and table
// memory that grows past what was first set aside for it.
#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/windows/wait_for_any.h"
#include "platform/windows/windows_api.h"
#endif

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/file_system.h"
#include "platform/mapped_memory.h"
#include "platform/windows_names.h"
#include "platform/windows_quoting.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"
#include "toolkit/display_text.h"

namespace velmaran {
namespace {

using platform::ErrorKind;
using testing::TempDir;

// The device test ignores case and anything from the first dot on, and a blank before the
// extension too. COM0 and LPT0 count as devices, as do CONIN$ and CONOUT$.
TEST(WindowsNamesTest, DevicesAreKnownWhateverTheirExtensionAndCase) {
  for (const char* device : {"CON", "con", "PRN", "AUX", "NUL", "nul.hed", "NUL.tar.gz", "COM1", "com9.wor",
                             "LPT1", "LPT0", "COM0", "CON .txt", "CONIN$", "conout$", "COM\xC2\xB9"}) {
    EXPECT_TRUE(platform::IsWindowsDeviceName(device)) << device;
  }
  // Refused names include a device name with anything added before the dot, "x.CON" where the
  // device is only the extension, COM and LPT without a digit, COM10, the empty name and ".".
  for (const char* file : {"CONS", "CON1", "ACON", "NUL_", "COM", "COM10", "LPT", "COMA", "x.CON", "NULL.hed",
                           "COM\xC2\xB4", "", "."}) {
    EXPECT_FALSE(platform::IsWindowsDeviceName(file)) << file;
  }
}

// CheckWindowsPath splits the path at both slash kinds and tests each part, so a bad part anywhere
// refuses the whole path. Drive prefixes, a UNC server and share, and the "\\?\" prefix pass. A
// refusal reports its kind through the SystemError argument.
TEST(WindowsNamesTest, EachPartOfAPathIsChecked) {
  struct Case {
    std::string path;
    std::optional<ErrorKind> refused;  // nullopt: the name passes
  };
  // A trailing dot or blank on any part, a colon anywhere except after a one-letter drive,
  // wildcard, pipe and angle characters, a quote and a control character all give InvalidName.
  // Length is counted per part in UTF-16 units, so 255 three-byte characters pass, while 128
  // four-byte characters (two units each, 256 in all) are refused.
  const Case cases[] = {
      {"C:\\data\\D.hed", std::nullopt},
      {"D.hed", std::nullopt},
      {"..\\out/./w.wor", std::nullopt},
      {"\\\\server\\share\\D.hed", std::nullopt},
      {"\\\\?\\C:\\data\\D.hed", std::nullopt},
      {"C:D.hed", std::nullopt},
      {"\xe8\xa1\xa8\xe7\xa4\xba\\D.hed", std::nullopt},  // 表示 in UTF-8
      {"CON", ErrorKind::ReservedName},
      {"C:\\out\\nul.wor", ErrorKind::ReservedName},
      {"COM1\\w.wor", ErrorKind::ReservedName},
      {"out/LPT9.hed", ErrorKind::ReservedName},
      {"D.hed.", ErrorKind::InvalidName},
      {"D.hed ", ErrorKind::InvalidName},
      {"out.\\w.wor", ErrorKind::InvalidName},
      {"out \\w.wor", ErrorKind::InvalidName},
      {"work:stream.wor", ErrorKind::InvalidName},
      {"w:stream.wor", std::nullopt},  // the drive W:
      {"C:\\a:b", ErrorKind::InvalidName},
      {"what?.hed", ErrorKind::InvalidName},
      {"a*b", ErrorKind::InvalidName},
      {"a|b", ErrorKind::InvalidName},
      {"a<b>", ErrorKind::InvalidName},
      {"a\"b", ErrorKind::InvalidName},
      {"tab\there", ErrorKind::InvalidName},
      {std::string(255, 'a'), std::nullopt},
      {std::string(256, 'a'), ErrorKind::NameTooLong},
      {"x\\" + std::string(256, 'a') + "\\y", ErrorKind::NameTooLong},
      // 255 characters of three bytes each: 765 bytes, 255 UTF-16 units.
      {[] {
         std::string name;
         for (int i = 0; i < 255; ++i) name += "\xe8\xa1\xa8";
         return name;
       }(),
       std::nullopt},
      // 128 characters beyond U+FFFF: 256 UTF-16 units.
      {[] {
         std::string name;
         for (int i = 0; i < 128; ++i) name += "\xf0\x9f\x98\x80";
         return name;
       }(),
       ErrorKind::NameTooLong},
  };
  for (const Case& c : cases) {
    platform::SystemError error;
    const bool passed = platform::CheckWindowsPath(c.path, error);
    // The kind is compared only when the refusal was expected, so a wrong pass or a wrong refusal
    // is reported once, by this line.
    EXPECT_EQ(passed, !c.refused.has_value()) << c.path;
    if (!passed && c.refused) {
      EXPECT_EQ(error.kind, *c.refused) << c.path;
    }
  }
}

// Words that a command line must carry unchanged.
const std::vector<std::string> kAwkwardWords = {
    "plain",
    "",
    "two words",
    "tab\there",
    "a\"quote",
    "\"",
    "trailing\\",
    "two\\\\",
    "\\\"",
    "a\\\\\"b",
    "C:\\Program Files\\",
    "\xe8\xa6\x8b\xe6\x9c\xac.hed",
    "-q",
    "--x=\"y\"",
    " ",
};

// A word without blanks, tabs or quotes is left as it is, even with trailing backslashes. A word
// that needs quotes has every run of backslashes before a quote doubled, including the run before
// the closing quote. For example, "with blank\" ends in two backslashes before its closing quote,
// and in "a\"b" the one backslash becomes two, plus the one that escapes the quote.
TEST(WindowsQuotingTest, QuotesOnlyWhatNeedsItAndDoublesBackslashesBeforeQuotes) {
  struct Case {
    const char* word;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"C:\\data\\D.hed", "C:\\data\\D.hed"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"a\"quote", "\"a\\\"quote\""},
      {"trailing\\", "trailing\\"},
      {"with blank\\", "\"with blank\\\\\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
  };
  // The empty word becomes a pair of quotes, so it still counts as a word.
  for (const Case& c : cases) EXPECT_EQ(platform::QuoteWindowsArgument(c.word), c.quoted) << c.word;
  // The program path is quoted although it has no blank, unlike the arguments.
  EXPECT_EQ(platform::WindowsCommandLine("C:\\v\\velmaran-convert.exe", {"-q", "a b"}),
            "\"C:\\v\\velmaran-convert.exe\" -q \"a b\"");
}

#ifdef _WIN32
// The line makes a round trip through the system's own parser. It is widened from UTF-8, split by
// CommandLineToArgvW, and each word is narrowed again and compared with what was given.
TEST(WindowsQuotingTest, TheSystemReadsTheWordsBack) {
  std::vector<std::string> words = kAwkwardWords;
  const std::string line = platform::WindowsCommandLine("C:\\v\\velmaran-convert.exe", words);
  // UTF-8 never yields more UTF-16 units than bytes, so line.size() + 1 units suffice, and the
  // conversion's result then trims the string.
  std::wstring wide(line.size() + 1, L'\0');
  wide.resize(static_cast<size_t>(::MultiByteToWideChar(
      CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(), static_cast<int>(wide.size()))));
  int count = 0;
  // CommandLineToArgvW allocates the array, which LocalFree releases at the end.
  wchar_t** read = ::CommandLineToArgvW(wide.c_str(), &count);
  ASSERT_NE(read, nullptr);
  // Element 0 is the program path, so each word sits one place later.
  ASSERT_EQ(static_cast<size_t>(count), words.size() + 1);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::wstring word(read[i + 1]);
    // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair needs four for its two
    // units.
    std::string utf8(word.size() * 3, '\0');
    utf8.resize(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, word.data(),
                                                          static_cast<int>(word.size()), utf8.data(),
                                                          static_cast<int>(utf8.size()), nullptr, nullptr)));
    EXPECT_EQ(utf8, words[i]) << i;
  }
  ::LocalFree(read);
}
#endif

// The arguments after "--" are all header file names, even "-q" and the "--x=" word. None of them
// exists, so the run ends with 1, and each name appears in stderr after a newline and two blanks,
// escaped as EscapeControls does.
TEST(ChildProcessTest, ArgumentsArriveUnchangedAndBothOutputsAreKept) {
  TempDir dir;
  // A batch names each header file it cannot find as it received it (its
  // control characters written out, as every line to the terminal shows them).
  std::vector<std::string> arguments = {"-q", "--batch", "out", "--"};
  arguments.insert(arguments.end(), kAwkwardWords.begin(), kAwkwardWords.end());
  const auto batch = testing::RunProgram(VELMARAN_CONVERT_PATH, arguments, testing::Utf8Name(dir.Path()));
  EXPECT_EQ(batch.exitStatus, 1);
  for (const std::string& word : kAwkwardWords)
    EXPECT_NE(batch.err.find("\n  " + toolkit::EscapeControls(word) + ": "), std::string::npos)
        << word << "\n"
        << batch.err;
  EXPECT_EQ(batch.out, "");

  const auto version =
      testing::RunProgram(VELMARAN_CONVERT_PATH, {"--version"}, testing::Utf8Name(dir.Path()));
  EXPECT_EQ(version.exitStatus, 0);
  // rfind at position 0 checks that the output starts with the program name.
  EXPECT_EQ(version.out.rfind("velmaran-convert ", 0), 0u) << version.out;
  EXPECT_EQ(version.err, "");
}

TEST(ChildProcessTest, AWorkerRunsInTheFolderGiven) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "in");
  testing::WriteFile(dir.Path() / "in/D.hed", "1,A,9,,,,,,2,\r\n");
  // The worker's folder is dir/in, so the relative name D.hed resolves there and the output lands
  // beside it.
  const auto result = testing::RunProgram(VELMARAN_CONVERT_PATH, {"-q", "D.hed", "w"}, dir.Name("in"));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "in/DHed.mif"));
}

// 70 workers exceed the 64-handle limit. Even indices run --version and end with 0, and odd ones
// run --unknown and end with 2.
TEST(ChildProcessTest, WaitingTakesMoreWorkersThanOneSystemCallWatches) {
  // Windows waits on at most 64 handles in one call; the workers end in any order.
  constexpr size_t kWorkers = 70;
  TempDir dir;
  std::vector<platform::ChildProcess> children(kWorkers);
  std::vector<platform::ChildProcess*> running;
  for (size_t i = 0; i < kWorkers; ++i) {
    children[i].Start(VELMARAN_CONVERT_PATH, {i % 2 == 0 ? "--version" : "--unknown"},
                      {testing::Utf8Name(dir.Path()), false});
    running.push_back(&children[i]);
  }
  size_t succeeded = 0;
  while (!running.empty()) {
    platform::ChildEnd end;
    // The returned index points into running, not children. Erasing that entry shrinks the list
    // until every worker has been collected.
    const size_t index = platform::WaitForAnyChild(running, end);
    ASSERT_LT(index, running.size());
    ASSERT_TRUE(end.exited) << end.killedBy;
    // The pointer difference recovers the start index, which decides the expected exit code.
    const auto started = static_cast<size_t>(running[index] - children.data());
    EXPECT_EQ(end.exitCode, started % 2 == 0 ? 0 : 2) << started;
    succeeded += end.exitCode == 0 ? 1 : 0;
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Half of the 70 workers, 35, succeed.
  EXPECT_EQ(succeeded, kWorkers / 2);
}

#ifdef _WIN32
TEST(ChildProcessTest, TheWaitFindsTheOneSignalledAmongHundreds) {
  // Events stand in for processes: 200 handles are four groups of the system's 63 and a stop event.
  std::vector<HANDLE> events(200);
  for (HANDLE& event : events) event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The indices sit at the edges of the groups of 63: 0 and 62, 63 and 125, 126 and 188, then 189
  // and the last handle, 199.
  for (size_t signalled : {0, 1, 62, 63, 64, 125, 126, 188, 189, 199}) {
    ::SetEvent(events[signalled]);
    EXPECT_EQ(platform::WaitForAnyHandle(events), signalled);
    // And within the 64 that one call takes.
    const size_t start = std::min<size_t>(signalled, events.size() - 64);
    EXPECT_EQ(platform::WaitForAnyHandle(std::span<const HANDLE>(events).subspan(start, 64)),
              signalled - start);
    ::ResetEvent(events[signalled]);
  }
  for (HANDLE event : events) ::CloseHandle(event);
}
#endif

// The first granule is filled with a pattern, and the block is then grown past a gigabyte and
// again by one granule. Each grow must keep every written byte and read zero beyond the old size.
TEST(MappedMemoryTest, GrowingFarBeyondTheFirstRangeKeepsTheBytesAndZeroesTheRest) {
  const size_t granule = platform::MappedMemoryGranule();
  auto* block = static_cast<unsigned char*>(platform::MapMemory(granule));
  ASSERT_NE(block, nullptr);
  for (size_t i = 0; i < granule; ++i) block[i] = static_cast<unsigned char>(i * 7 + 1);
  // Past a gigabyte: on Windows beyond the range first reserved, so the block moves.
  const size_t large = (size_t{1} << 30) + 2 * granule;
  auto* grown = static_cast<unsigned char*>(platform::GrowMappedMemory(block, granule, large));
  ASSERT_NE(grown, nullptr);
  for (size_t i = 0; i < granule; ++i) ASSERT_EQ(grown[i], static_cast<unsigned char>(i * 7 + 1)) << i;
  EXPECT_EQ(grown[granule], 0);
  EXPECT_EQ(grown[large - 1], 0);
  // A byte written near the end checks that the second grow keeps the tail of the first.
  grown[large - 1] = 5;
  // And on again, inside the new range.
  auto* again = static_cast<unsigned char*>(platform::GrowMappedMemory(grown, large, large + granule));
  ASSERT_NE(again, nullptr);
  // At i = 0 the pattern is 0 * 7 + 1 = 1.
  EXPECT_EQ(again[0], 1);
  EXPECT_EQ(again[large - 1], 5);
  EXPECT_EQ(again[large + granule - 1], 0);
  // The unmap uses the final size, not the first.
  platform::UnmapMemory(again, large + granule);
}

// On Windows both slashes separate. A drive root keeps its backslash ("C:\"), while a
// drive-relative path keeps only "C:", and JoinPath adds no separator after a bare drive.
// Elsewhere a backslash is an ordinary character, so "a\b" has no folder.
TEST(FileSystemTest, FolderOfPathAndJoinPathFollowThePlatform) {
  if (platform::kWindowsFileNames) {
    EXPECT_EQ(platform::FolderOfPath("C:\\v\\velmaran.exe"), "C:\\v");
    EXPECT_EQ(platform::FolderOfPath("C:\\velmaran.exe"), "C:\\");
    EXPECT_EQ(platform::FolderOfPath("C:velmaran.exe"), "C:");
    EXPECT_EQ(platform::FolderOfPath("v/w\\x.exe"), "v/w");
    EXPECT_EQ(platform::JoinPath("C:\\v", "velmaran.Ini"), "C:\\v\\velmaran.Ini");
    EXPECT_EQ(platform::JoinPath("C:", "velmaran.Ini"), "C:velmaran.Ini");
  } else {
    EXPECT_EQ(platform::FolderOfPath("/opt/v/velmaran"), "/opt/v");
    EXPECT_EQ(platform::FolderOfPath("/velmaran"), "/");
    EXPECT_EQ(platform::FolderOfPath("a\\b"), "");
    EXPECT_EQ(platform::JoinPath("/opt/v", "velmaran.Ini"), "/opt/v/velmaran.Ini");
  }
  // A name without a separator has an empty folder, and joining onto an empty folder returns the
  // name unchanged.
  EXPECT_EQ(platform::FolderOfPath("velmaran"), "");
  EXPECT_EQ(platform::JoinPath("", "velmaran.Ini"), "velmaran.Ini");
}

}  // namespace
}  // namespace velmaran

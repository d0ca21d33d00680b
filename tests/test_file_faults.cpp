// File system faults: output folders that are missing, read-only or files,
// names without a file part, output files that cannot be created, and disks
// that fill up part way through a run. Each stops the run with a message that
// names the file and the reason (and the layer left unwritten), leaves the
// files completed before whole on disk and no part of the others, and makes
// the command line exit with status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/conversion_run.h"
#include "test_support/files.h"
#include "test_support/filling_disk.h"
#include "test_support/process.h"
#ifndef _WIN32
#include "test_support/shell.h"
#endif
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/disk_space.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using testing::CopySampleDistrict;
using testing::FilesWritten;
using testing::FillingDisk;
using testing::ReadFile;
using testing::TempDir;
using Outputs = std::map<std::string, std::string>;

void RemoveOutputs(const fs::path& folder) {
  for (const auto& [name, bytes] : FilesWritten(folder)) fs::remove(folder / name);
}

// A disk that takes at most a few bytes per write, and no bytes at all for one file.
class TricklingDisk : public toolkit::DiskSpace {
 public:
  explicit TricklingDisk(std::string fullFor = "") : fullFor_(std::move(fullFor)) {}
  size_t Room(std::string_view path, size_t size) override {
    if (!fullFor_.empty() && path == fullFor_) return 0;
    return std::min<size_t>(size, 7);
  }

 private:
  std::string fullFor_;
};

class DiskFullTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopySampleDistrict(dir.Path());
    ASSERT_EQ(Convert(nullptr), std::nullopt);
    clean = FilesWritten(dir.Path());
    RemoveOutputs(dir.Path());
  }

  // The message of the stop, in UTF-8; nullopt when the run finished.
  std::optional<std::string> Convert(toolkit::DiskSpace* disk) {
    run::Session session;
    session.disk = disk;
    testing::RecordingProgress progress;
    try {
      app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress);
      return std::nullopt;
    } catch (const toolkit::RunError& error) {
      return toolkit::Cp932ToUtf8Lossy(error.what());
    }
  }

  TempDir dir;
  Outputs clean;  // the files of a run without faults
};

TEST_F(DiskFullTest, FillingUpAnywhereStopsNamingTheFileAndLeavesOnlyWholeFiles) {
  size_t total = 0;
  for (const auto& [name, bytes] : clean) total += bytes.size();
  const std::string reason = ": ディスクに空き領域がありません";

  for (size_t room : {size_t{0}, size_t{1}, size_t{700}, size_t{4096}, total / 3, total / 2, total - 1}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(total) + " bytes");
    RemoveOutputs(dir.Path());
    FillingDisk disk(room);
    const std::optional<std::string> stop = Convert(&disk);
    ASSERT_TRUE(stop.has_value());
    const size_t reasonAt = stop->find(reason);
    ASSERT_NE(reasonAt, std::string::npos) << *stop;
    const std::string full = testing::Utf8Name(testing::Utf8Path(stop->substr(0, reasonAt)).filename());
    ASSERT_TRUE(clean.count(full)) << *stop;

    // Every file there is whole, as a clean run writes it; the one the disk
    // filled up in is not there, and neither is the workspace, written after
    // the layers and the check's files (the QGIS project comes after it).
    size_t written = 0;
    for (const auto& [name, bytes] : FilesWritten(dir.Path())) {
      ASSERT_TRUE(clean.count(name)) << name;
      EXPECT_EQ(bytes, clean[name]) << name;
      written += bytes.size();
    }
    EXPECT_LE(written, room);
    EXPECT_FALSE(fs::exists(dir.Path() / full)) << full;
    // The QGIS project is written after the workspace.
    const bool afterWorkspace = full == "w.qgs";
    if (!afterWorkspace) {
      EXPECT_FALSE(fs::exists(dir.Path() / "w.wor"));
    }
    // The message names the layer it was writing, unless that was the workspace or came after it.
    if (full != "w.wor" && !afterWorkspace) {
      const std::string layer = full.substr(0, full.rfind('.'));  // "DCheck" also of DCheck.xlsx
      EXPECT_NE(stop->find("（" + layer), std::string::npos) << *stop;
      EXPECT_EQ(stop->substr(stop->size() - std::string(" は書き込まれていません）").size()),
                " は書き込まれていません）")
          << *stop;
    }
  }

  RemoveOutputs(dir.Path());
  FillingDisk roomEnough(total);
  EXPECT_EQ(Convert(&roomEnough), std::nullopt);
  EXPECT_EQ(FilesWritten(dir.Path()), clean);
}

TEST_F(DiskFullTest, ShortWritesAreContinuedUntilEveryByteIsWritten) {
  TricklingDisk disk;
  EXPECT_EQ(Convert(&disk), std::nullopt);
  EXPECT_EQ(FilesWritten(dir.Path()), clean);
}

TEST_F(DiskFullTest, AWorkspaceThatCannotBeWrittenFailsTheRunAfterEveryLayer) {
  TricklingDisk disk(dir.Name("w.wor"));
  EXPECT_EQ(Convert(&disk), dir.Name("w.wor") + ": ディスクに空き領域がありません");
  clean.erase("w.wor");
  // The QGIS project comes after the workspace: a run stopped there writes none.
  clean.erase("w.qgs");
  EXPECT_EQ(FilesWritten(dir.Path()), clean);
}

// velmaran-convert on the sample district D.* in a folder with an output
// folder out/, after the case has set up its fault.
struct CommandCase {
  const char* name;
  std::function<void(const fs::path& folder)> fault;
  const char* arguments;
  std::string message;                  // the line on standard error after "velmaran-convert: "
  std::vector<std::string> keptLayers;  // output files (in out/) that must be complete
};

// Runs each case in a folder of its own (`prepare` readies the folder for the
// user the command runs as) and checks what it stopped with and left.
void ExpectEachStops(const std::vector<CommandCase>& cases,
                     const std::function<testing::ProcessResult(const CommandCase&, const fs::path&)>& run,
                     const std::function<void(const fs::path&)>& prepare = {}) {
  TempDir cleanDir;
  CopySampleDistrict(cleanDir.Path());
  ASSERT_EQ(testing::RunConverter("-q D.hed w", testing::Utf8Name(cleanDir.Path())).exitStatus, 0);

  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    CopySampleDistrict(dir.Path());
    fs::create_directory(dir.Path() / "out");
    if (prepare) prepare(dir.Path());
    c.fault(dir.Path());
    const auto result = run(c, dir.Path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "velmaran-convert: " + c.message + "\n");
    for (const std::string& layer : c.keptLayers) {
      EXPECT_EQ(ReadFile(dir.Path() / "out" / layer), ReadFile(cleanDir.Path() / layer)) << layer;
    }
    // A stopped run writes no workspace, and leaves no file of its own behind.
    EXPECT_FALSE(fs::is_regular_file(dir.Path() / "out/w.wor"));
    for (const auto& entry : fs::directory_iterator(dir.Path() / "out")) {
      const std::string name = testing::Utf8Name(entry.path().filename());
      EXPECT_TRUE(std::find(c.keptLayers.begin(), c.keptLayers.end(), name) != c.keptLayers.end() ||
                  name == "w.wor" || name == "DPnt.mif" || name == "DPnt.mid")
          << name;
    }
  }
}

TEST(FileSystemFaultTest, EachStopsTheCommandLineWithTheFileAndTheReason) {
  const std::vector<CommandCase> cases = {
      {"output folder is a file",
       [](const fs::path& f) { testing::WriteFile(f / "file", "x"); },
       "D.hed file/w",
       "file/w.wor: パスの途中にフォルダでないものがあります",
       {}},
      {"header name without a file part",
       [](const fs::path&) {},
       "out/ out/w",
       "out/: 地区別情報ファイル名にファイル名の部分がありません",
       {}},
      {"header name of an extension only",
       [](const fs::path&) {},
       "out/.hed out/w",
       "out/.hed: 地区別情報ファイル名にファイル名の部分がありません",
       {}},
      {"workspace that is a folder",
       [](const fs::path& f) { fs::create_directory(f / "out/w.wor"); },
       "D.hed out/w",
       "out/w.wor: フォルダです",
       {}},
      // A name that cannot take its file fails before any file is written.
      {"layer file that is a folder",
       [](const fs::path& f) { fs::create_directory(f / "out/DPnt.mif"); },
       "D.hed out/w",
       "out/DPnt.mif: フォルダです",
       {}},
  };
  ExpectEachStops(cases, [](const CommandCase& c, const fs::path& folder) {
    return testing::RunConverter(std::string("-q ") + c.arguments, testing::Utf8Name(folder));
  });
}

#ifdef _WIN32
TEST(FileSystemFaultTest, ModesAndDevicesStopTheCommandLineAlike) {
  GTEST_SKIP() << "file modes, root's rights and /dev/full are POSIX's";
}
#else
TEST(FileSystemFaultTest, ModesAndDevicesStopTheCommandLineAlike) {
  // File modes bind only without root's rights.
  const std::optional<std::string> unprivileged = testing::UnprivilegedPrefix();
  if (!unprivileged) GTEST_SKIP() << "running as root without setpriv: cannot drop root's rights";
  const std::vector<CommandCase> cases = {
      {"output folder not writable",
       [](const fs::path& f) { fs::permissions(f / "out", fs::perms(0555)); },
       "D.hed out/w",
       "out/w.wor: ファイルへのアクセスが拒否されました",
       {}},
      {"header file that cannot be read",
       [](const fs::path& f) { fs::permissions(f / "D.hed", fs::perms::none); },
       "D.hed out/w",
       "D.hed: 地区別情報ファイルを読めません（ファイルへのアクセスが拒否されました）",
       {}},
      {"layer file that is read-only",
       [](const fs::path& f) {
         testing::WriteFile(f / "out/DPnt.mid", "old");
         fs::permissions(f / "out/DPnt.mid", fs::perms(0444));
       },
       "D.hed out/w",
       "out/DPnt.mid: ファイルへのアクセスが拒否されました",
       {}},
  };
  ExpectEachStops(
      cases,
      [&](const CommandCase& c, const fs::path& folder) {
        return testing::RunCommand(*unprivileged + VELMARAN_CONVERT_PATH + " -q " + c.arguments,
                                   folder.string());
      },
      // The user the command runs as must reach the folder and write into out/.
      [](const fs::path& folder) {
        fs::permissions(folder, fs::perms::all);
        fs::permissions(folder / "out", fs::perms::all);
      });
}
#endif

TEST(FileSystemFaultTest, NamesTooLongForTheFileSystemStopTheRunNamingThem) {
  TempDir dir;
  // The header's own name fits (255 bytes), the names made from it do not.
  // Every name the run writes is tried before the first file is written: the
  // check's report, the longest (<base>Check.csv), stops it with nothing
  // written, also when the lock file's name and the layers' would fit.
  for (size_t length : {251u, 247u}) {
    const std::string base(length, 'D');
    testing::WriteFile(dir.Path() / (base + ".hed"), "1,A,9,,,,,,2,\r\n");
    auto result = testing::RunConverter("-q " + base + ".hed w", testing::Utf8Name(dir.Path()));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "velmaran-convert: " + base + "Check.csv: ファイル名が長すぎます\n");
    EXPECT_EQ(FilesWritten(dir.Path(), base), Outputs{});
    fs::remove(dir.Path() / (base + ".hed"));
  }

  // Far beyond any path limit, within that of a Windows command line.
  testing::WriteFile(dir.Path() / "D.hed", "1,A,9,,,,,,2,\r\n");
  for (size_t length : {256u, 30000u}) {
    const std::string workspace(length, 'W');
    auto result = testing::RunConverter("-q D.hed " + workspace, testing::Utf8Name(dir.Path()));
    EXPECT_EQ(result.exitStatus, 1) << length;
    EXPECT_EQ(result.err, "velmaran-convert: " + workspace + ".wor: ファイル名が長すぎます\n") << length;
  }
}

#ifdef _WIN32
TEST(FileSystemFaultTest, UnreadableInputFilesStopTheRunSayingWhy) {
  GTEST_SKIP() << "file modes and root's rights are POSIX's";
}

TEST(FileSystemFaultTest, ASmallFileSystemFillsUpAndTheCommandLineSaysSo) {
  GTEST_SKIP() << "mounting a small file system takes Linux's namespaces";
}
#else
TEST(FileSystemFaultTest, UnreadableInputFilesStopTheRunSayingWhy) {
  // A file that is there but cannot be read is not a missing file: skipping
  // it would drop its layer without a word.
  const std::optional<std::string> unprivileged = testing::UnprivilegedPrefix();
  if (!unprivileged) GTEST_SKIP() << "running as root without setpriv: mode 000 does not bind root";
  TempDir dir;
  CopySampleDistrict(dir.Path());
  fs::permissions(dir.Path(), fs::perms::all);
  fs::permissions(dir.Path() / "D.pnt", fs::perms::none);
  auto result =
      testing::RunCommand(*unprivileged + VELMARAN_CONVERT_PATH + " -q D.hed w", dir.Path().string());
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  EXPECT_EQ(result.err, "velmaran-convert: D.pnt: ファイルへのアクセスが拒否されました\n");
  EXPECT_TRUE(fs::exists(dir.Path() / "DTcp.mif"));
  EXPECT_FALSE(fs::exists(dir.Path() / "DPnt.mif"));
  EXPECT_FALSE(fs::exists(dir.Path() / "w.wor"));
}

TEST(FileSystemFaultTest, ASmallFileSystemFillsUpAndTheCommandLineSaysSo) {
  // A tmpfs of four pages, mounted in a mount namespace of the command's own.
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no user and mount namespace here (unshare -rm), so no small file system to fill";
  }
  TempDir dir;
  CopySampleDistrict(dir.Path());
  fs::create_directory(dir.Path() / "out");
  const std::string script = "mount -t tmpfs -o size=16k velmaran out || exit 99; " +
                             std::string(VELMARAN_CONVERT_PATH) +
                             " -q D.hed out/w; echo \"status $?\"; cd out && wc -c -- * | sort -k2";
  auto result = testing::RunCommand("unshare -rm sh -c " + testing::ShellQuote(script), dir.Path().string());
  if (result.exitStatus == 99) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << result.err;
  EXPECT_NE(result.out.find("status 1\n"), std::string::npos) << result.out;
  // "velmaran-convert: out/<file>: ディスクに空き領域がありません（…）"; the file is
  // not there, nor any temporary file, and the layers before it are.
  const std::string reason = ": ディスクに空き領域がありません";
  const size_t reasonAt = result.err.find(reason);
  ASSERT_NE(reasonAt, std::string::npos) << result.err;
  EXPECT_EQ(result.err.substr(0, 22), "velmaran-convert: out/") << result.err;
  const std::string named = result.err.substr(22, reasonAt - 22);
  EXPECT_EQ(result.out.find(" " + named + "\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("velmaran-"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(" DHed.mif\n"), std::string::npos) << result.out;
}
#endif

}  // namespace
}  // namespace velmaran

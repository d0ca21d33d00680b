// Output files are replaced whole: each is written under a temporary name in
// its folder and renamed over its own name when complete, so no reader finds
// a part of one there and a symbolic link there is replaced, never followed.
// A lock file beside the workspace keeps a second run out of the same names.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

#include "app/conversion_run.h"
#include "platform/file_lock.h"
#include "platform/interrupt.h"
#include "platform/process_id.h"
#include "test_support/files.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/disk_space.h"
#include "toolkit/interruption.h"
#include "toolkit/output_file.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using Outputs = std::map<std::string, std::string>;

// Converts the sample district D.* of the folder into out/w; the message of
// the stop in UTF-8, or nullopt.
std::optional<std::string> Convert(const TempDir& dir, toolkit::DiskSpace* disk = nullptr) {
  run::Session session;
  session.disk = disk;
  run::SilentProgress progress;
  try {
    app::RunConversion(session, dir.Name("D.hed"), dir.Name("out/w"), progress);
    return std::nullopt;
  } catch (const toolkit::RunError& error) {
    return toolkit::Cp932ToUtf8Lossy(error.what());
  }
}

// Every regular file in out/, the lock file included.
Outputs Written(const TempDir& dir) { return testing::FilesWritten(dir.Path() / "out", ""); }

class OutputFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CopySampleDistrict(dir.Path());
    fs::create_directory(dir.Path() / "out");
    ASSERT_EQ(Convert(dir), std::nullopt);
    clean = Written(dir);
    fs::remove_all(dir.Path() / "out");
    fs::create_directory(dir.Path() / "out");
  }

  TempDir dir;
  Outputs clean;
};

#ifndef _WIN32  // symbolic links are made by privileged users only on Windows
TEST_F(OutputFilesTest, ALinkAtAnOutputNameIsReplacedAndWhatItPointsToIsLeftAlone) {
  testing::WriteFile(dir.Path() / "victim", "not to be written");
  fs::create_symlink("../victim", dir.Path() / "out/DPnt.mif");
  fs::create_symlink("../created", dir.Path() / "out/DPnt.mid");  // dangling
  fs::create_symlink("../victim", dir.Path() / "out/w.wor");
  ASSERT_EQ(Convert(dir), std::nullopt);
  EXPECT_EQ(testing::ReadFile(dir.Path() / "victim"), "not to be written");
  EXPECT_FALSE(fs::exists(dir.Path() / "created"));
  for (const char* name : {"DPnt.mif", "DPnt.mid", "w.wor"}) {
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "out" / name)) << name;
  }
  EXPECT_EQ(Written(dir), clean);
}

TEST_F(OutputFilesTest, ALinkAtTheLockNameIsRefused) {
  testing::WriteFile(dir.Path() / "victim", "not to be written");
  fs::create_symlink("../victim", dir.Path() / "out/D.lock");
  EXPECT_EQ(Convert(dir), dir.Name("out/D.lock") + ": 通常のファイルではありません");
  EXPECT_EQ(testing::ReadFile(dir.Path() / "victim"), "not to be written");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "out/D.lock"));
}
#endif

// Looks into the output folder at every write: the file being written is
// never there under its own name, only under a temporary one.
class WatchingDisk : public toolkit::DiskSpace {
 public:
  explicit WatchingDisk(fs::path folder) : folder_(std::move(folder)) {}
  size_t Room(std::string_view cp932Path, size_t size) override {
    const std::string name = fs::path(std::string(cp932Path)).filename().string();
    ++writes;
    if (fs::exists(folder_ / name)) partsSeen.insert(name);
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string entryName = entry.path().filename().string();
      if (entryName.find(".tmp") != std::string::npos) temporaryNames.insert(entryName);
    }
    return size;
  }

  size_t writes = 0;
  std::set<std::string> partsSeen;       // files found under their own name while being written
  std::set<std::string> temporaryNames;  // the names they were written under

 private:
  fs::path folder_;
};

TEST_F(OutputFilesTest, NoFileIsFoundUnderItsNameBeforeItIsWhole) {
  WatchingDisk disk(dir.Path() / "out");
  ASSERT_EQ(Convert(dir, &disk), std::nullopt);
  EXPECT_GT(disk.writes, 20u);
  EXPECT_EQ(disk.partsSeen, std::set<std::string>{});
  // Recognisable as ours, numbered within the process: velmaran-<process>-<n>.tmp.
  const std::regex temporary("velmaran-" + std::to_string(platform::CurrentProcessId()) + "-[0-9]+\\.tmp");
  ASSERT_FALSE(disk.temporaryNames.empty());
  for (const std::string& name : disk.temporaryNames) EXPECT_TRUE(std::regex_match(name, temporary)) << name;
  EXPECT_EQ(Written(dir), clean);
}

TEST_F(OutputFilesTest, ASecondRunIntoTheSameNamesRefusesToStart) {
  platform::FileLock other;
  std::string heldBy;
  platform::SystemError error;
  ASSERT_EQ(other.Take(dir.Name("out/D.lock"), "velmaran 4242\r\n", heldBy, error),
            platform::FileLock::Outcome::Taken);
#ifdef _WIN32
  // The lock is a file opened without sharing: no other process reads whose it is.
  const std::string holder = "";
#else
  const std::string holder = "（プロセス 4242）";
  EXPECT_EQ(Written(dir), (Outputs{{"D.lock", "velmaran 4242\r\n"}}));
#endif
  const std::optional<std::string> refused = Convert(dir);
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("D.lock: 同じ出力先に同じ名前で書き込む別の変換" + holder +
                          "が実行中です。その変換が終わってから実行してください"),
            std::string::npos)
      << *refused;

  // Another prefix into the same folder is another run's business.
  testing::CopySampleDistrict(dir.Path(), "E");
  run::Session session;
  run::SilentProgress progress;
  EXPECT_NO_THROW(app::RunConversion(session, dir.Name("E.hed"), dir.Name("out/e"), progress));

  other.Release();
  EXPECT_EQ(Convert(dir), std::nullopt);
  EXPECT_FALSE(fs::exists(dir.Path() / "out/D.lock"));
}

TEST_F(OutputFilesTest, ALockLeftByARunThatEndedIsTakenOver) {
  // What a killed run leaves: the file, with no process holding its lock.
  testing::WriteFile(dir.Path() / "out/D.lock", "velmaran 999999\r\n");
  EXPECT_EQ(Convert(dir), std::nullopt);
  EXPECT_EQ(Written(dir), clean);
}

TEST_F(OutputFilesTest, EveryWayOutRemovesTheLockAndTheTemporaryFiles) {
  // A stop on a bad number, on a full disk, on a name refused: nothing of the run's own is left.
  testing::WriteFile(dir.Path() / "D.pol", "1,1,A,B,1,x\r\n");
  testing::WriteFile(dir.Path() / "D.map", "M1,500,0,0,0,0,0,0,0,0\r\n");
  testing::WriteFile(dir.Path() / "D.pnt", "P1,1,nan\r\n");
  EXPECT_NE(Convert(dir), std::nullopt);
  for (const auto& [name, bytes] : Written(dir)) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    EXPECT_EQ(name.find(".lock"), std::string::npos) << name;
  }
}

// The two files of a layer go under their names together or not at all: a
// reader would otherwise pair a new .mif with the .mid of an earlier run.
class LayerPairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteFile(dir.Path() / "x.mif", "earlier mif");
    testing::WriteFile(dir.Path() / "x.mid", "earlier mid");
  }
  void Create(toolkit::DiskSpace* disk = nullptr) {
    mif.emplace().Create(dir.Name("x.mif"), disk);
    mid.emplace().Create(dir.Name("x.mid"), disk);
    mif->Line("Version 300");
    mid->Line("1");
  }
  // The files of the folder once the two OutputFiles are gone.
  Outputs Left() {
    mif.reset();
    mid.reset();
    return testing::FilesWritten(dir.Path(), "");
  }

  TempDir dir;
  std::optional<toolkit::OutputFile> mif;
  std::optional<toolkit::OutputFile> mid;
};

TEST_F(LayerPairTest, BothAreRenamedOnlyOnceBothAreWhole) {
  Create();
  toolkit::CloseTogether(*mif, *mid);
  EXPECT_EQ(Left(), (Outputs{{"x.mif", "Version 300\r\n"}, {"x.mid", "1\r\n"}}));
}

TEST_F(LayerPairTest, WhenTheSecondCannotTakeItsNameTheFirstIsTakenBack) {
  Create();
  // Something the .mid cannot be renamed over: a folder that is not empty.
  fs::remove(dir.Path() / "x.mid");
  fs::create_directory(dir.Path() / "x.mid");
  testing::WriteFile(dir.Path() / "x.mid/inside", "");
  try {
    toolkit::CloseTogether(*mif, *mid);
    ADD_FAILURE() << "the pair closed";
  } catch (const toolkit::RunError& error) {
    EXPECT_EQ(std::string(error.what()).rfind(dir.Name("x.mid") + ": ", 0), 0u) << error.what();
  }
  // Neither new file, and no temporary one; the folder is as it was.
  EXPECT_EQ(Left(), Outputs{});
  EXPECT_TRUE(fs::exists(dir.Path() / "x.mid/inside"));
}

#ifndef _WIN32
// Asks for an interrupt while the first file of the pair is written: the
// second's write is the next safe point.
class InterruptingDisk : public toolkit::DiskSpace {
 public:
  size_t Room(std::string_view cp932Path, size_t size) override {
    if (cp932Path.ends_with(".mif")) std::raise(SIGINT);
    return size;
  }
};

TEST_F(LayerPairTest, AnInterruptBetweenTheTwoFilesLeavesTheEarlierPair) {
  const auto closeInterrupted = [this] {
    platform::CatchInterrupts();
    InterruptingDisk disk;
    Create(&disk);
    bool interrupted = false;
    try {
      toolkit::CloseTogether(*mif, *mid);
    } catch (const toolkit::Interrupted&) {
      interrupted = true;
    }
    const Outputs earlierPair{{"x.mif", "earlier mif"}, {"x.mid", "earlier mid"}};
    std::_Exit(interrupted && Left() == earlierPair ? 0 : 1);
  };
  // In a process of its own: a caught interrupt stays caught.
  EXPECT_EXIT(closeInterrupted(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace velmaran

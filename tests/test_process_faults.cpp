// What happens to velmaran-convert from outside: interrupts (SIGINT,
// SIGTERM), a kill (SIGKILL), a progress pipe that closes, a closed standard
// error, and the limits of the process (file size, open files, memory). A
// generated district big enough to be caught at work is converted once
// cleanly; every other run must leave, under the final names, only files
// exactly as that clean run wrote them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "output_check.h"
#include "test_support/files.h"
#include "test_support/shell.h"
#include "test_support/temp_dir.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;
using testing::ShellQuote;
using Outputs = std::map<std::string, std::string>;

bool HaveOgrInfo() { return std::system("command -v ogrinfo >/dev/null 2>&1") == 0; }

// The status a script printed as its last line "status <n>".
int StatusOf(const std::string& out) {
  const size_t at = out.rfind("status ");
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 7);
}

// Large enough that a run lasts a while to be interrupted in. A run under the
// sanitizers takes several times as long per parcel: fewer parcels keep its
// length alike.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kParcels = "5000";
#else
constexpr const char* kParcels = "20000";
#endif

class ProcessFaultTest : public ::testing::Test {
 protected:
  // A district of kParcels parcels (four points each), converted cleanly once.
  static void SetUpTestSuite() {
    folder_ = new testing::TempDir;
    const auto made =
        RunCommand("python3 " + ShellQuote((testing::SourceDir() / "tools/make-district").string()) +
                       " --parcels " + kParcels + " --name D . >/dev/null",
                   folder_->Path().string());
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    fs::create_directory(folder_->Path() / "clean");
    const auto start = std::chrono::steady_clock::now();
    const auto converted = RunCommand(Convert() + " -q ../D.hed w", (folder_->Path() / "clean").string());
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(converted.exitStatus, 0) << converted.err;
    clean_ = new Outputs(testing::FilesWritten(folder_->Path() / "clean", ""));
  }
  static void TearDownTestSuite() {
    delete clean_;
    delete folder_;
  }

  static std::string Convert() { return ShellQuote(VELMARAN_CONVERT_PATH); }
  // The conversion of ../D.hed into w, in bash with a limit of the process set ("-n 8").
  static std::string Limited(const std::string& limit) {
    return "bash -c 'ulimit " + limit + " && exec \"$@\"' bash " + Convert() + " -q ../D.hed w";
  }
  static fs::path Folder() { return folder_->Path(); }

  // A fresh output folder.
  fs::path NewOutput(const std::string& name) {
    const fs::path out = Folder() / name;
    fs::remove_all(out);
    fs::create_directory(out);
    return out;
  }

  // Every file under a final name in the folder is whole: byte for byte the
  // clean run's. After a kill a temporary file and the lock may be left.
  void ExpectOnlyWholeFiles(const fs::path& out, bool killed) {
    for (const auto& [name, bytes] : testing::FilesWritten(out, "")) {
      if (killed && (name.rfind("velmaran-", 0) == 0 || name == "D.lock")) continue;
      ASSERT_TRUE(clean_->count(name)) << name;
      EXPECT_TRUE(bytes == clean_->at(name)) << name << " is not whole";
    }
    if (!killed) {
      EXPECT_EQ(fuzz::OutputFaults(out), std::vector<std::string>{});
    }
  }

  // The files of a run that went through, as the clean run wrote them. A check that could not
  // finish (memory or handles that ran out in the check alone) leaves the conversion whole,
  // without the check's files, and with a workspace and a project that do not name its layer.
  static bool WrittenAsAfterTheCheck(const fs::path& out, const std::string& err) {
    Outputs written = testing::FilesWritten(out, "");
    Outputs expected = *clean_;
    if (err.find("警告: 検査を完了できませんでした: ") == std::string::npos) return written == expected;
    for (const char* checkFile : {"DCheck.csv", "DCheck.xlsx", "DCheck.mif", "DCheck.mid"})
      expected.erase(checkFile);
    for (Outputs* files : {&written, &expected}) {
      for (auto file = files->begin(); file != files->end();) {
        const bool listsLayers = file->first.ends_with(".wor") || file->first.ends_with(".qgs");
        if (listsLayers && files == &written && file->second.find("DCheck") != std::string::npos)
          return false;
        file = listsLayers ? files->erase(file) : std::next(file);
      }
    }
    return written == expected;
  }

  static testing::TempDir* folder_;
  static Outputs* clean_;
  static double seconds_;
};

testing::TempDir* ProcessFaultTest::folder_ = nullptr;
Outputs* ProcessFaultTest::clean_ = nullptr;
double ProcessFaultTest::seconds_ = 0;

TEST_F(ProcessFaultTest, AnInterruptRemovesTheUnfinishedFilesAndEndsTheRunByItsSignal) {
  struct Interrupt {
    const char* signal;
    int status;  // 128 + the signal, as the shell shows it
  };
  for (const Interrupt& interrupt : {Interrupt{"INT", 130}, Interrupt{"TERM", 143}}) {
    int caughtAtWork = 0;  // runs that said they were interrupted
    for (const double share : {0.1, 0.4, 0.7}) {
      SCOPED_TRACE(std::string(interrupt.signal) + " after " + std::to_string(share) + " of the run");
      const fs::path out = NewOutput("interrupted");
      char delay[32];
      std::snprintf(delay, sizeof delay, "%.3f", share * seconds_);
      // A shell starts a background command ignoring SIGINT, which the program then leaves ignored.
      // The program's standard error goes to a file of its own: the shell adds a line of its own
      // ("Terminated") to its standard error.
      const auto result = RunCommand(
          "(env --default-signal=INT " + Convert() + " -q ../D.hed w 2>../interrupted.err & pid=$!; sleep " +
              delay + "; kill -" + interrupt.signal + " $pid; wait $pid; echo \"status $?\")",
          out.string());
      const std::string said = testing::ReadFile(Folder() / "interrupted.err");
      const int status = StatusOf(result.out);
      if (status == 0) {
        EXPECT_EQ(testing::FilesWritten(out, ""), *clean_);  // done before the signal came
        continue;
      }
      EXPECT_EQ(status, interrupt.status) << said;
      // Caught once the program runs: it says so, naming what it had not written.
      if (!said.empty()) {
        // The last line; warnings of the steps done before may come first.
        const size_t message = said.rfind("velmaran-convert: 中断されました");
        EXPECT_TRUE(message == 0 || (message != std::string::npos && said[message - 1] == '\n')) << said;
        ++caughtAtWork;
      }
      ExpectOnlyWholeFiles(out, false);
      EXPECT_FALSE(fs::exists(out / "w.wor"));
    }
    EXPECT_GT(caughtAtWork, 0) << "no run was caught at work";
  }
}

TEST_F(ProcessFaultTest, TwoInterruptsAtAnyMomentLeaveNoLockOrTemporaryFile) {
  // Two in quick succession, at moments through the run: whichever ends it,
  // the run itself or the second, no lock and no temporary file stay. (Two
  // that come together may be one to the system; the test below makes sure
  // of two.)
  for (const char* gap : {"", "sleep 0.002; "}) {
    for (const double share : {0.1, 0.3, 0.5}) {
      SCOPED_TRACE("SIGTERM twice after " + std::to_string(share) + " of the run, gap \"" + gap + "\"");
      const fs::path out = NewOutput("interrupted twice");
      char delay[32];
      std::snprintf(delay, sizeof delay, "%.3f", share * seconds_);
      const auto result =
          RunCommand("(" + Convert() + " -q ../D.hed w 2>../interrupted-twice.err & pid=$!; sleep " + delay +
                         "; kill -TERM $pid; " + gap + "kill -TERM $pid; wait $pid; echo \"status $?\")",
                     out.string());
      const int status = StatusOf(result.out);
      if (status == 0) {
        EXPECT_EQ(testing::FilesWritten(out, ""), *clean_);  // done before the signals came
        continue;
      }
      EXPECT_EQ(status, 143);
      ExpectOnlyWholeFiles(out, false);
      EXPECT_FALSE(fs::exists(out / "D.lock"));
      EXPECT_FALSE(fs::exists(out / "w.wor"));
    }
  }
}

// A pipe that holds no more: a program writing to it waits until it ends.
class FullPipe {
 public:
  explicit FullPipe(const fs::path& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Open for reading and writing, so that neither side waits for the other to open it.
    fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd_, 0);
    const std::string block(4096, 'x');
    while (::write(fd_, block.data(), block.size()) > 0) {
    }
    while (::write(fd_, block.data(), 1) > 0) {
    }
  }
  ~FullPipe() { ::close(fd_); }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;

 private:
  int fd_ = -1;
};

TEST_F(ProcessFaultTest, ASecondInterruptEndsTheRunAtOnceAndLeavesNoLockOrTemporaryFile) {
  // The run is held where it cannot stop by itself, with its lock and two
  // layers' temporary files made: the .pol ends inside a group, and the
  // warning that says so goes to a standard error that takes nothing more.
  // Only the second interrupt can end it, and it must remove those files.
  const fs::path cut = Folder() / "cut";
  fs::create_directory(cut);
  for (const char* extension : {".hed", ".tcp", ".pnt", ".atr", ".cos", ".und", ".lin", ".map"})
    fs::create_symlink(Folder() / (std::string("D") + extension), cut / (std::string("D") + extension));
  std::string pol = testing::ReadFile(Folder() / "D.pol");
  pol.erase(pol.rfind('\n', pol.size() - 2) + 1);  // without its last vertex
  testing::WriteFile(cut / "D.pol", pol);
  const FullPipe full(Folder() / "full.fifo");
  const fs::path out = NewOutput("interrupted twice");
  // The thread writing to standard error is seen in /proc; the second signal
  // is sent once the first is no longer pending, so that the two are never one.
  const std::string writing = "^(" + std::to_string(SYS_write) + "|" + std::to_string(SYS_writev) + ") 0x2 ";
  const auto result = RunCommand(
      "(" + Convert() + " -q ../cut/D.hed w 2>../full.fifo & pid=$!; n=0; " + "until grep -qsE '" + writing +
          "' /proc/$pid/task/*/syscall || [ $n -ge 6000 ]; do " +
          "n=$((n+1)); sleep 0.01; done; ls; kill -TERM $pid; n=0; " +
          "while grep -qE '^ShdPnd:.*[4-7c-f][0-9a-f]{3}$' /proc/$pid/status && [ $n -lt 60000 ]; do " +
          "n=$((n+1)); done; kill -TERM $pid; (sleep 30; kill -KILL $pid) >/dev/null 2>&1 & " +
          "wait $pid; echo \"status $?\")",
      out.string());
  // Held with the lock and the temporary files of DPol and DPLin.
  EXPECT_NE(result.out.find("D.lock\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(".tmp\nvelmaran-"), std::string::npos) << result.out;
  EXPECT_EQ(StatusOf(result.out), 143) << result.out;
  ExpectOnlyWholeFiles(out, false);
  EXPECT_FALSE(fs::exists(out / "D.lock"));
  for (const auto& [name, bytes] : testing::FilesWritten(out, ""))
    EXPECT_FALSE(name.starts_with("velmaran-")) << name;
}

TEST_F(ProcessFaultTest, AnInterruptedBatchStartsNoFurtherDistrict) {
  // Eight districts of the same files, one at a time, and SIGTERM to the
  // batch alone after about one district's time: the district at work
  // finishes, the ones after it are not started.
  std::string districts;
  for (const char* name : {"D", "E", "F", "G", "H", "I", "J", "K"}) {
    for (const char* extension : {".hed", ".tcp", ".pnt", ".atr", ".pol", ".cos", ".und", ".lin", ".map"}) {
      const fs::path copy = Folder() / (std::string(name) + extension);
      if (!fs::exists(copy)) fs::create_symlink(Folder() / (std::string("D") + extension), copy);
    }
    districts += std::string(" ") + name + ".hed";
  }
  const fs::path out = NewOutput("batch");
  const auto result =
      RunCommand("(" + Convert() + " --jobs 1 --batch batch" + districts + " & pid=$!; sleep " +
                     std::to_string(seconds_) + "; kill -TERM $pid; wait $pid; echo \"status $?\")",
                 Folder().string());
  EXPECT_EQ(StatusOf(result.out), 143) << result.out << result.err;
  EXPECT_NE(result.err.find(".hed: 失敗: 中断されたため始めていません\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("velmaran-convert: 中断されました\n"), std::string::npos) << result.err;
  // Each district converted is whole; those not started wrote nothing.
  EXPECT_EQ(fuzz::OutputFaults(out), std::vector<std::string>{});
  for (const char* name : {"D", "E", "F", "G", "H", "I", "J", "K"}) {
    const bool converted =
        result.err.find(std::string("] ") + name + ".hed: 変換しました") != std::string::npos;
    EXPECT_EQ(fs::exists(out / (std::string(name) + ".wor")), converted) << name;
  }
  EXPECT_TRUE(fs::exists(out / "D.wor"));
}

TEST_F(ProcessFaultTest, AfterAKillAtAnyMomentNoFileUnderItsNameIsAPart) {
  std::mt19937 random(20250101);
  std::uniform_real_distribution<double> moment(0, seconds_);
  std::set<std::string> readByGdal;
  const bool gdal = HaveOgrInfo();
  for (int kill = 0; kill < 8; ++kill) {
    const fs::path out = NewOutput("killed");
    char delay[32];
    std::snprintf(delay, sizeof delay, "%.3f", moment(random));
    SCOPED_TRACE(std::string("killed after ") + delay + " s");
    const auto result = RunCommand("(" + Convert() + " -q ../D.hed w & pid=$!; sleep " + delay +
                                       "; kill -KILL $pid; wait $pid; echo \"status $?\")",
                                   out.string());
    EXPECT_TRUE(StatusOf(result.out) == 137 || StatusOf(result.out) == 0) << result.out << result.err;
    ExpectOnlyWholeFiles(out, true);
    // Every layer there reads in GDAL with all its rows. A file equal to the
    // clean run's reads as it does: each is read once.
    for (const auto& [name, bytes] : testing::FilesWritten(out, "")) {
      const fs::path file = out / name;
      if (!gdal || file.extension() != ".mif" || readByGdal.count(name) != 0) continue;
      fs::path mid = file;
      mid.replace_extension(".mid");
      if (!fs::exists(mid)) continue;
      readByGdal.insert(name);
      const auto info = RunCommand("ogrinfo -ro -al -so " + ShellQuote(file.string()), out.string());
      const std::string rows = testing::ReadFile(mid);
      size_t count = 0;
      for (size_t at = 0; (at = rows.find("\r\n", at)) != std::string::npos; at += 2) ++count;
      EXPECT_NE(info.out.find("Feature Count: " + std::to_string(count) + "\n"), std::string::npos) << name;
    }
    // The next run takes over the lock a killed run leaves.
    const auto again = RunCommand(Convert() + " -q ../D.hed w", out.string());
    EXPECT_EQ(again.exitStatus, 0) << again.err;
    ExpectOnlyWholeFiles(out, true);
    EXPECT_FALSE(fs::exists(out / "D.lock"));
  }
}

TEST_F(ProcessFaultTest, AProgressPipeThatClosesOrAClosedStandardErrorDoesNotStopTheRun) {
  const fs::path piped = NewOutput("piped");
  const auto result = RunCommand("(" + Convert() +
                                     " ../D.hed w 2>&1; echo \"status $?\" >../piped-status) | head -c 1 "
                                     ">/dev/null; cat ../piped-status",
                                 piped.string());
  EXPECT_EQ(StatusOf(result.out), 0) << result.out;
  EXPECT_EQ(testing::FilesWritten(piped, ""), *clean_);

  const fs::path closed = NewOutput("closed");
  const auto withoutStderr =
      RunCommand("(" + Convert() + " ../D.hed w 2>&-; echo \"status $?\")", closed.string());
  EXPECT_EQ(StatusOf(withoutStderr.out), 0) << withoutStderr.out;
  // No progress line went into a file that took the place of standard error.
  EXPECT_EQ(testing::FilesWritten(closed, ""), *clean_);
}

TEST_F(ProcessFaultTest, AFileSizeLimitHasItsOwnMessage) {
  const fs::path out = NewOutput("limited");
  const auto result = RunCommand(Limited("-f 100"), out.string());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find(": ファイルが大きすぎます（ファイルサイズの上限を超えます）（D"),
            std::string::npos)
      << result.err;
  ExpectOnlyWholeFiles(out, false);
}

TEST_F(ProcessFaultTest, TooManyOpenFilesIsNeverTakenForAMissingInputFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers need handles of their own: with a few, UndefinedBehaviorSanitizer cannot "
                  "open the pipe it reads memory through and reports objects it cannot see as broken";
#endif
  // With few handles the run stops with its own message, or converts all;
  // it never goes on without a file it could not open.
  bool inputRefused = false;
  for (int handles = 4; handles <= 14; ++handles) {
    SCOPED_TRACE(std::to_string(handles) + " handles");
    const fs::path out = NewOutput("handles");
    const auto result = RunCommand(Limited("-n " + std::to_string(handles)), out.string());
    if (result.exitStatus == 0) {
      // Handles that run out in the check alone leave the conversion whole, without the check's files.
      // Compared whole, not printed: the files are megabytes.
      EXPECT_TRUE(WrittenAsAfterTheCheck(out, result.err)) << result.err;
      continue;
    }
    // Too few for the program to be loaded at all (a test runner may hand down handles of its own).
    if (result.exitStatus == 127) continue;
    EXPECT_EQ(result.exitStatus, 1);
    // Named as the reason: after the file's name, or inside the header file's own message.
    EXPECT_NE(result.err.find("開いているファイルが多すぎます"), std::string::npos) << result.err;
    if (result.err.rfind("velmaran-convert: ../D.", 0) == 0) inputRefused = true;  // an input file named
    ExpectOnlyWholeFiles(out, false);
  }
  EXPECT_TRUE(inputRefused) << "no limit stopped the opening of an input file";
}

TEST_F(ProcessFaultTest, MemoryThatRunsOutNamesTheFileBeingConverted) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more memory than any limit lets through";
#endif
  bool named = false;
  for (int kilobytes = 8000; kilobytes <= 40000; kilobytes += 4000) {
    SCOPED_TRACE(std::to_string(kilobytes) + " KB");
    const fs::path out = NewOutput("memory");
    const auto result = RunCommand(Limited("-v " + std::to_string(kilobytes)), out.string());
    if (result.exitStatus == 0) {
      // Memory that runs out in the check alone leaves the conversion whole, without the check's files.
      // Compared whole, not printed: the files are megabytes.
      EXPECT_TRUE(WrittenAsAfterTheCheck(out, result.err)) << result.err;
      continue;
    }
    if (result.exitStatus == 127) continue;  // too little for the program to be loaded at all
    EXPECT_EQ(result.exitStatus, 1);
    // "velmaran-convert: ../D.<ext>: メモリが足りません" (or "../D.hed の検査中に…" when the
    // check beside the conversion ran out), not the library's "std::bad_alloc".
    EXPECT_EQ(result.err.find("bad_alloc"), std::string::npos) << result.err;
    // The message is the last line; warnings of the steps done may come before it.
    const size_t message = result.err.rfind("velmaran-convert: ");
    ASSERT_NE(message, std::string::npos) << result.err;
    EXPECT_EQ(result.err.compare(message, 23, "velmaran-convert: ../D."), 0) << result.err;
    if (result.err.find(": メモリが足りません") != std::string::npos) named = true;
    ExpectOnlyWholeFiles(out, false);
  }
  EXPECT_TRUE(named) << "no limit made the memory run out while converting";
}

}  // namespace
}  // namespace velmaran

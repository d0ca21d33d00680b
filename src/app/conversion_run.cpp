#include "app/conversion_run.h"

#include <chrono>
#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/conversion_steps.h"
#include "app/data_set_files.h"
#include "app/extent_scan.h"
#include "app/run_inputs.h"
#include "app/run_outputs.h"
#include "app/run_qgis_project.h"
#include "app/settings.h"
#include "app/workspace_file.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "report/console_summary.h"
#include "run/run_state.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/interruption.h"
#include "toolkit/io_error.h"
#include "toolkit/layer_files.h"
#include "toolkit/output_lock.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran::app {
namespace {

using toolkit::UserText;

// Every file the run replaces, probed before the first is written: one that
// cannot take its new contents (held open by another program, such as a
// report open in Excel; read-only; a folder) stops the run while every file
// is still as it was.
void RequireReplaceableOutputs(const run::RunNames& names) {
  for (const std::string& file : RunOutputFiles(names)) {
    platform::SystemError error;
    if (!platform::CheckReplaceable(toolkit::NativePath(file), error))
      throw toolkit::RunError(toolkit::IoErrorMessage(file, error));
  }
}

// Shows the busy state for the life of the run, also when it stops early.
class BusyGuard {
 public:
  explicit BusyGuard(run::Progress& progress) : progress_(progress) { progress_.SetBusy(true); }
  ~BusyGuard() { progress_.SetBusy(false); }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  run::Progress& progress_;
};

// Reports the time since the last mark to the progress sink.
class StepClock {
 public:
  explicit StepClock(const run::Run& run)
      : run_(run),
        mark_(std::chrono::steady_clock::now()),
        cpuMark_(platform::ProcessorSeconds()),
        records_(run.recordsRead.records) {}
  void Done(const UserText& text) {
    const auto now = std::chrono::steady_clock::now();
    const double cpu = platform::ProcessorSeconds();
    run_.log.StepTimed(text, {std::chrono::duration<double>(now - mark_).count(), cpu - cpuMark_,
                              run_.recordsRead.records - records_});
    mark_ = now;
    cpuMark_ = cpu;
    records_ = run_.recordsRead.records;
  }

 private:
  const run::Run& run_;
  std::chrono::steady_clock::time_point mark_;
  double cpuMark_;
  uint64_t records_;
};

// What a run that stops leaves unwritten, for its message: the layers it was
// writing ("（DPol、DPLin は書き込まれていません）"); empty when none.
UserText UnwrittenLayers(const run::Run& run) {
  if (run.layersBeingWritten.empty()) return {};
  UserText note = UserText::FromUtf8("（");
  for (size_t i = 0; i < run.layersBeingWritten.size(); ++i) {
    if (i > 0) note += UserText::FromUtf8("、");
    note += UserText::FromName(run.layersBeingWritten[i]);
  }
  return note + UserText::FromUtf8(" は書き込まれていません）");
}

// The run's boundary points go once the layers and the check are both done
// with them: they are the largest table, and the check goes on after the
// layers have drawn their figures.
class PointsRelease {
 public:
  explicit PointsRelease(registry::PointRegistry& points) : points_(points) {}
  void Done() {
    const std::lock_guard lock(mutex_);
    if (--users_ == 0) points_.ClearPoints();
  }

 private:
  registry::PointRegistry& points_;
  std::mutex mutex_;
  int users_ = 2;  // the layers and the check
};

// Starts the check of the data set on a thread of its own, so that on a
// second core it costs the run little time. It takes the lines of every file
// from the run's reading of it (`feeds`), and looks the boundary points and
// parcels up in the run's registries once the run has filled and sorted them
// (`registered`); the later steps only read them. Where no thread can be made
// (a tight memory limit), the check runs when its result is asked for, and
// reads the files itself. Its CSV report draws no map, so it keeps no
// outlines.
std::future<check::CheckResult> StartCheck(const DataSetFiles& files, const run::Run& run,
                                           std::shared_future<void> registered, PointsRelease& release,
                                           toolkit::InputFeeds& feeds, const check::CheckRules& rules,
                                           const DataSetChecker& checker) {
  auto checkOf = [&files, &run, registered, &release, &feeds, rules, &checker](bool fed) {
    return
        [&files, &run, inputBase = run.names.inputBase, registered, &release, &feeds, rules, &checker, fed] {
          // Once the check ends, however it ends, the layers never wait for it.
          struct Done {
            toolkit::InputFeeds& feeds;
            ~Done() { feeds.CheckDone(); }
          } done{feeds};
          check::CheckOptions options;
          options.wantOutline = false;
          options.rules = rules;
          options.registered = {&run.points, &run.parcels};
          options.awaitRegistries = [registered, &files, &feeds] {
            // The files before the registries' wait are done with: the layers,
            // which fill the registries, must not wait for the check to take them.
            for (std::string_view extension : {".hed", ".tcp", ".map", ".pnt", ".atr"})
              feeds.CheckPassed(files.Path(extension));
            while (registered.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout)
              toolkit::StopIfInterrupted();
            registered.get();  // a run that stopped before says so (a broken promise)
          };
          options.pointsDone = [&release] { release.Done(); };
          if (fed) options.feedOf = [&feeds](const std::string& path) { return feeds.ForCheck(path); };
          const check::DataSetPathOf pathOf = [&files](std::string_view extension) {
            return files.Path(extension);
          };
          if (checker) return checker(inputBase, pathOf, options);
          return check::CheckDataSet(inputBase, pathOf, options);
        };
  };
  try {
    return std::async(std::launch::async, checkOf(true));
  } catch (const std::system_error&) {
    feeds.CheckDone();
    return std::async(std::launch::deferred, checkOf(false));
  }
}

// Ends the run's feeds when the run stops, before it waits for its check:
// a check waiting for a line stops too.
class FeedsGuard {
 public:
  explicit FeedsGuard(toolkit::InputFeeds& feeds) : feeds_(feeds) {}
  ~FeedsGuard() { feeds_.Abandon(); }
  FeedsGuard(const FeedsGuard&) = delete;
  FeedsGuard& operator=(const FeedsGuard&) = delete;

 private:
  toolkit::InputFeeds& feeds_;
};

// The input files there are, in the order the steps read them.
std::vector<std::string> InputPaths(const DataSetFiles& files) {
  std::vector<std::string> paths;
  for (const ConversionStep& step : ConversionSteps())
    if (!files.Path(step.extension).empty()) paths.push_back(files.Path(step.extension));
  return paths;
}

// The check's result. A check that failed (a file it could not read, memory
// that ran out, a fault of its own) leaves the conversion standing: one
// warning says why, and nullopt. Only an interrupt stops the run here; it is
// answered while waiting: the check stops at its next unit of work on its
// own, and the run does not wait for its result.
std::optional<check::CheckResult> FinishCheck(std::future<check::CheckResult>& checking, run::Progress& log) {
  UserText reason;
  try {
    while (checking.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout)
      toolkit::StopIfInterrupted();
    return checking.get();
  } catch (const toolkit::Interrupted&) {
    throw;
  } catch (const std::bad_alloc&) {
    reason = UserText::FromUtf8("メモリが足りません");
  } catch (const toolkit::RunError& error) {
    reason = error.Message();
  } catch (const std::exception& error) {
    reason = UserText::FromUtf8Lossy(error.what());  // the library's or a fault's own words
  }
  log.AddWarning(UserText::FromUtf8("検査を完了できませんでした: ") + reason);
  return std::nullopt;
}

// The steps of the run between its start and the workspace; `registered` is
// kept once the steps that fill the point and parcel registries are done.
// Returns the files of the set that are not there ("D.cos、D.und"); empty
// when none.
UserText ConvertLayers(run::Session& session, run::Run& run, const DataSetFiles& files, StepClock& clock,
                       std::promise<void>& registered) {
  const UserText scanText = UserText::FromUtf8("開始 座標領域の設定中...");
  run.log.ReplaceFirstLine(scanText);
  for (const UserText& warning : files.CaseClashes()) run.log.AddWarning(warning);
  run.extent = app::GatherExtent(files, &run.recordsRead, run.feeds);
  clock.Done(scanText);

  UserText missing;
  constexpr uint8_t kRegistries = kPointRegistry | kParcelRegistry;
  uint8_t given = 0;
  for (const ConversionStep& step : ConversionSteps()) {
    toolkit::StopIfInterrupted();
    const UserText stepText = UserText::FromUtf8(step.progressText);
    run.log.AddLine(stepText);
    const std::string& inputPath = files.Path(step.extension);
    if (inputPath.empty()) {
      if (!missing.empty()) missing += UserText::FromUtf8("、");
      missing += UserText::FromName(run.names.tablePrefix + std::string(step.extension));
      if (step.followUp != nullptr) step.followUp(run);
    } else {
      // The sort after a file counts as its step: memory that runs out there names the file.
      bool converted = false;
      const uint64_t before = run.recordsRead.records;
      ReadingInputFile(inputPath, run.recordsRead, [&] {
        converted = step.convert(session, run, inputPath);
        if (step.followUp != nullptr) step.followUp(run);
      });
      if (run.feeds != nullptr) run.feeds->StepDone(inputPath);
      if (converted) run.recordsOfFile.emplace_back(step.extension, run.recordsRead.records - before);
      if (!converted) WarnUnreadable(run.log, inputPath);
    }
    clock.Done(stepText);
    if ((given & kRegistries) != kRegistries && ((given |= step.gives) & kRegistries) == kRegistries)
      registered.set_value();
  }
  return missing;
}

}  // namespace

CheckCounts RunConversion(run::Session& session, const std::string& headerName,
                          const std::string& workspaceName, run::Progress& progress,
                          const check::CheckRules& checkRules, const DataSetChecker& checker) {
  toolkit::StopIfInterrupted();
  // A name Windows would change or take for a device says so before the
  // table prefix made of it is judged.
  if (!headerName.empty()) CheckFileName(headerName);
  run::RunNames names = run::DeriveRunNames(headerName, workspaceName);
  CheckFileName(names.workspaceName);
  RefuseFolderAsWorkspace(workspaceName);
  CheckFontNames(session.styles);
  const DataSetFiles files(names.inputBase, headerName);
  RequireHeaderFile(files.Path(".hed"), headerName, names);
  RefuseInputAsOutput(files, files.Path(".hed"),
                      {names.workspaceName, toolkit::ReplaceExtension(names.workspaceName, ".qgs")});
  RequireReplaceableOutputs(names);
  // Taken once the workspace has its place (a folder that is missing or not
  // writable is reported on the workspace's name), before any file is put
  // under its name; let go of last.
  toolkit::OutputLock lock;
  run::Run run(progress, std::move(names));
  run.disk = session.disk;
  // Created first, so that a workspace that cannot be written stops the run
  // before any layer is; written at the end from the layers the run wrote,
  // and put under its name last.
  toolkit::OutputFile workspace;
  workspace.Create(run.names.workspaceName, run.disk);
  lock.Take(RunLockFile(run.names));
  // Once the run is sure to go ahead: a refused run does not wait for a check.
  // The promise and the feeds go first when the run stops, so that a check
  // still waiting for the registries or for a line ends before the run waits
  // for it.
  PointsRelease pointsRelease(run.points);
  toolkit::InputFeeds feeds(InputPaths(files), FilesReadAhead(files));
  run.feeds = &feeds;
  std::future<check::CheckResult> checking;
  std::promise<void> registered;
  const FeedsGuard feedsGuard(feeds);
  checking =
      StartCheck(files, run, registered.get_future().share(), pointsRelease, feeds, checkRules, checker);
  BusyGuard busy(progress);
  StepClock clock(run);
  UserText missing;
  std::optional<check::CheckResult> checked;
  try {
    missing = ConvertLayers(session, run, files, clock, registered);
    pointsRelease.Done();
    checked = FinishCheck(checking, run.log);
    // The check is done with the registries: they go before its findings are written.
    run.points.ClearPoints();
    run.parcels.ClearParcels();
    if (checked) {
      for (const UserText& warning : EncodingWarnings(*checked, toolkit::FolderPart(run.names.inputBase)))
        run.log.AddWarning(warning);
      // Beside the layers, before the workspace: a workspace there means the
      // whole run is there.
      run.StartLayer("Check");
      WriteConversionCheck(*checked, files, run);
      run.FinishLayer("Check");
      clock.Done(UserText::FromUtf8("検査結果の書き出し"));
    }
  } catch (const toolkit::Interrupted& stop) {
    throw toolkit::Interrupted(stop, UnwrittenLayers(run));
  } catch (const toolkit::RunError& stop) {
    throw toolkit::RunError(stop.Message() + UnwrittenLayers(run));
  } catch (const std::bad_alloc&) {
    throw toolkit::RunError(UserText::FromUtf8("メモリが足りません") + UnwrittenLayers(run));
  }
  const UserText endText = UserText::FromUtf8("終了");
  progress.AddLine(endText);
  if (!missing.empty())
    progress.AddLine(UserText::FromUtf8("見つからなかったファイル（変換していません）: ") + missing);

  app::WriteWorkspace(workspace, run);
  workspace.Close();
  WriteRunQgisProject(session, run);
  if (checked)
    progress.AddLine(
        report::RunSummaryLine(checked->findings, ConversionReportName(run.names), checked->totals));
  clock.Done(endText);
  return checked ? CountsOf(*checked) : CheckCounts{};
}

}  // namespace velmaran::app

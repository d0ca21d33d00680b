#include "app/conversion_run.h"

#include <chrono>
#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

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

namespace velmaran {
namespace {

// Every file the run replaces, probed before the first is written: one that
// cannot take its new contents (held open by another program, such as a
// report open in Excel; read-only; a folder) stops the run while every file
// is still as it was.
void RequireReplaceableOutputs(const RunNames& names) {
  for (const std::string& file : RunOutputFiles(names)) {
    platform::SystemError error;
    if (!platform::CheckReplaceable(NativePath(file), error)) throw RunError(IoErrorMessage(file, error));
  }
}

// Shows the busy state for the life of the run, also when it stops early.
class BusyGuard {
 public:
  explicit BusyGuard(Progress& progress) : progress_(progress) { progress_.SetBusy(true); }
  ~BusyGuard() { progress_.SetBusy(false); }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  Progress& progress_;
};

// Reports the time since the last mark to the progress sink.
class StepClock {
 public:
  explicit StepClock(const Run& run)
      : run_(run),
        mark_(std::chrono::steady_clock::now()),
        cpuMark_(platform::ProcessorSeconds()),
        records_(run.RecordsRead.Records) {}
  void Done(std::string_view cp932Text) {
    const auto now = std::chrono::steady_clock::now();
    const double cpu = platform::ProcessorSeconds();
    run_.Log.StepTimed(cp932Text, {std::chrono::duration<double>(now - mark_).count(), cpu - cpuMark_,
                                   run_.RecordsRead.Records - records_});
    mark_ = now;
    cpuMark_ = cpu;
    records_ = run_.RecordsRead.Records;
  }

 private:
  const Run& run_;
  std::chrono::steady_clock::time_point mark_;
  double cpuMark_;
  uint64_t records_;
};

// What a run that stops leaves unwritten, for its message: the layers it was
// writing ("（DPol、DPLin は書き込まれていません）"); empty when none.
std::string UnwrittenLayers(const Run& run) {
  if (run.LayersBeingWritten.empty()) return {};
  std::string note = Sjis("（");
  for (size_t i = 0; i < run.LayersBeingWritten.size(); ++i) {
    if (i > 0) note += Sjis("、");
    note += run.LayersBeingWritten[i];
  }
  return note + Sjis(" は書き込まれていません）");
}

// The run's boundary points go once the layers and the check are both done
// with them: they are the largest table, and the check goes on after the
// layers have drawn their figures.
class PointsRelease {
 public:
  explicit PointsRelease(PointRegistry& points) : points_(points) {}
  void Done() {
    const std::lock_guard lock(mutex_);
    if (--users_ == 0) points_.ClearPoints();
  }

 private:
  PointRegistry& points_;
  std::mutex mutex_;
  int users_ = 2;  // the layers and the check
};

// Starts the check of the data set on a thread of its own, so that on a
// second core it costs the run little time. It reads the files the
// conversion reads, and looks the boundary points and parcels up in the run's
// registries once the run has filled and sorted them (`registered`); the later
// steps only read them. Where no thread can be made (a tight memory limit),
// the check runs when its result is asked for. Its CSV report draws no map,
// so it keeps no outlines.
std::future<check::CheckResult> StartCheck(const DataSetFiles& files, const Run& run,
                                           std::shared_future<void> registered, PointsRelease& release,
                                           const check::CheckRules& rules, const DataSetChecker& checker) {
  auto check = [&files, &run, inputBase = run.Names.InputBase, registered, &release, rules, &checker] {
    check::CheckOptions options;
    options.wantOutline = false;
    options.rules = rules;
    options.registered = {&run.Points, &run.Parcels};
    options.awaitRegistries = [registered] {
      while (registered.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout)
        StopIfInterrupted();
      registered.get();  // a run that stopped before says so (a broken promise)
    };
    options.pointsDone = [&release] { release.Done(); };
    const check::DataSetPathOf pathOf = [&files](std::string_view extension) {
      return files.Path(extension);
    };
    if (checker) return checker(inputBase, pathOf, options);
    return check::CheckDataSet(inputBase, pathOf, options);
  };
  try {
    return std::async(std::launch::async, check);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, check);
  }
}

// The check's result. A check that failed (a file it could not read, memory
// that ran out, a fault of its own) leaves the conversion standing: one
// warning says why, and nullopt. Only an interrupt stops the run here; it is
// answered while waiting: the check stops at its next unit of work on its
// own, and the run does not wait for its result.
std::optional<check::CheckResult> FinishCheck(std::future<check::CheckResult>& checking, Progress& log) {
  std::string reason;
  try {
    while (checking.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout)
      StopIfInterrupted();
    return checking.get();
  } catch (const Interrupted&) {
    throw;
  } catch (const std::bad_alloc&) {
    reason = Sjis("メモリが足りません");
  } catch (const std::exception& error) {
    reason = error.what();
  }
  log.AddWarning(Sjis("検査を完了できませんでした: ") + reason);
  return std::nullopt;
}

// The steps of the run between its start and the workspace; `registered` is
// kept once the steps that fill the point and parcel registries are done.
// Returns the files of the set that are not there ("D.cos、D.und"); empty
// when none.
std::string ConvertLayers(Session& session, Run& run, const DataSetFiles& files, StepClock& clock,
                          std::promise<void>& registered) {
  const std::string scanText = Sjis("開始 座標領域の設定中...");
  run.Log.ReplaceFirstLine(scanText);
  for (const std::string& warning : files.CaseClashes()) run.Log.AddWarning(warning);
  run.Extent = GatherExtent(files, &run.RecordsRead);
  clock.Done(scanText);

  std::string missing;
  constexpr uint8_t kRegistries = kPointRegistry | kParcelRegistry;
  uint8_t given = 0;
  for (const ConversionStep& step : ConversionSteps()) {
    StopIfInterrupted();
    const std::string stepText = Sjis(step.progressText);
    run.Log.AddLine(stepText);
    const std::string& inputPath = files.Path(step.extension);
    if (inputPath.empty()) {
      if (!missing.empty()) missing += Sjis("、");
      missing += run.Names.TablePrefix + std::string(step.extension);
      if (step.followUp != nullptr) step.followUp(run);
    } else {
      // The sort after a file counts as its step: memory that runs out there names the file.
      bool converted = false;
      const uint64_t before = run.RecordsRead.Records;
      ReadingInputFile(inputPath, run.RecordsRead, [&] {
        converted = step.convert(session, run, inputPath);
        if (step.followUp != nullptr) step.followUp(run);
      });
      if (converted) run.RecordsOfFile.emplace_back(step.extension, run.RecordsRead.Records - before);
      if (!converted) WarnUnreadable(run.Log, inputPath);
    }
    clock.Done(stepText);
    if ((given & kRegistries) != kRegistries && ((given |= step.gives) & kRegistries) == kRegistries)
      registered.set_value();
  }
  return missing;
}

}  // namespace

CheckCounts RunConversion(Session& session, const std::string& headerName, const std::string& workspaceName,
                          Progress& progress, const check::CheckRules& checkRules,
                          const DataSetChecker& checker) {
  StopIfInterrupted();
  // A name Windows would change or take for a device says so before the
  // table prefix made of it is judged.
  if (!headerName.empty()) CheckFileName(headerName);
  RunNames names = DeriveRunNames(headerName, workspaceName);
  CheckFileName(names.WorkspaceName);
  RefuseFolderAsWorkspace(workspaceName);
  CheckFontNames(session.Styles);
  const DataSetFiles files(names.InputBase, headerName);
  RequireHeaderFile(files.Path(".hed"), headerName, names);
  RefuseInputAsOutput(files, files.Path(".hed"),
                      {names.WorkspaceName, ReplaceExtension(names.WorkspaceName, ".qgs")});
  RequireReplaceableOutputs(names);
  // Taken once the workspace has its place (a folder that is missing or not
  // writable is reported on the workspace's name), before any file is put
  // under its name; let go of last.
  OutputLock lock;
  Run run(progress, std::move(names));
  run.Disk = session.Disk;
  // Created first, so that a workspace that cannot be written stops the run
  // before any layer is; written at the end from the layers the run wrote,
  // and put under its name last.
  OutputFile workspace;
  workspace.Create(run.Names.WorkspaceName, run.Disk);
  lock.Take(RunLockFile(run.Names));
  // Once the run is sure to go ahead: a refused run does not wait for a check.
  // The promise goes first when the run stops, so that a check still waiting
  // for the registries ends before the run waits for it.
  PointsRelease pointsRelease(run.Points);
  std::future<check::CheckResult> checking;
  std::promise<void> registered;
  checking = StartCheck(files, run, registered.get_future().share(), pointsRelease, checkRules, checker);
  BusyGuard busy(progress);
  StepClock clock(run);
  std::string missing;
  std::optional<check::CheckResult> checked;
  try {
    missing = ConvertLayers(session, run, files, clock, registered);
    pointsRelease.Done();
    checked = FinishCheck(checking, run.Log);
    // The check is done with the registries: they go before its findings are written.
    run.Points.ClearPoints();
    run.Parcels.ClearParcels();
    if (checked) {
      for (const std::string& warning : EncodingWarnings(*checked, FolderPart(run.Names.InputBase)))
        run.Log.AddWarning(warning);
      // Beside the layers, before the workspace: a workspace there means the
      // whole run is there.
      run.StartLayer("Check");
      WriteConversionCheck(*checked, files, run);
      run.FinishLayer("Check");
      clock.Done(Sjis("検査結果の書き出し"));
    }
  } catch (const Interrupted& stop) {
    throw Interrupted(stop, UnwrittenLayers(run));
  } catch (const RunError& stop) {
    throw RunError(stop.what() + UnwrittenLayers(run));
  } catch (const std::bad_alloc&) {
    throw RunError(Sjis("メモリが足りません") + UnwrittenLayers(run));
  }
  const std::string endText = Sjis("終了");
  progress.AddLine(endText);
  if (!missing.empty()) progress.AddLine(Sjis("見つからなかったファイル（変換していません）: ") + missing);

  WriteWorkspace(workspace, run);
  workspace.Close();
  WriteRunQgisProject(session, run);
  if (checked)
    progress.AddLine(
        report::RunSummaryLine(checked->findings, ConversionReportName(run.Names), checked->totals));
  clock.Done(endText);
  return checked ? CountsOf(*checked) : CheckCounts{};
}

}  // namespace velmaran

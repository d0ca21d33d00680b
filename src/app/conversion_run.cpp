#include "app/conversion_run.h"

#include <chrono>

#include "app/conversion_steps.h"
#include "app/data_set_files.h"
#include "app/extent_scan.h"
#include "app/map_window.h"
#include "app/run_inputs.h"
#include "app/run_qgis_project.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "run/run_state.h"
#include "toolkit/cp932.h"
#include "toolkit/io_error.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

// A name the system cannot take as a file's (a Windows device name such as
// CON) stops the run before anything is written.
void CheckFileName(const std::string& cp932Name) {
  platform::SystemError error;
  if (!platform::CheckFileName(NativePath(cp932Name), error))
    throw RunError(IoErrorMessage(cp932Name, error));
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

}  // namespace

void RunConversion(Session& session, const std::string& headerName, const std::string& workspaceName,
                   Progress& progress) {
  Run run(progress, DeriveRunNames(headerName, workspaceName));
  CheckFileName(headerName);
  CheckFileName(run.Names.WorkspaceName);
  RefuseFolderAsWorkspace(workspaceName);
  const DataSetFiles files(run.Names.InputBase, headerName);
  RequireHeaderFile(files.Path(".hed"), headerName, run.Names);

  run.Disk = session.Disk;
  run.WorkspaceFile.Create(run.Names.WorkspaceName, run.Disk);
  run.WorkspaceFile.Line("!Workspace");
  run.WorkspaceFile.Line("!Version 300");
  run.WorkspaceFile.Line("!Charset WindowsJapanese");

  run.MapTableList.clear();
  BusyGuard busy(progress);
  StepClock clock(run);
  const std::string scanText = Sjis("開始 座標領域の設定中...");
  progress.ReplaceFirstLine(scanText);
  for (const std::string& warning : files.CaseClashes()) progress.AddWarning(warning);
  run.Extent = GatherExtent(files, &run.RecordsRead);
  clock.Done(scanText);

  std::string missing;  // the files of the set that are not there
  for (const ConversionStep& step : ConversionSteps()) {
    const std::string stepText = Sjis(step.progressText);
    progress.AddLine(stepText);
    const std::string& inputPath = files.Path(step.extension);
    if (inputPath.empty()) {
      if (!missing.empty()) missing += Sjis("、");
      missing += run.Names.TablePrefix + std::string(step.extension);
    } else {
      bool converted = false;
      ReadingInputFile(inputPath, run.RecordsRead,
                       [&] { converted = step.convert(session, run, inputPath); });
      if (!converted) WarnUnreadable(progress, inputPath);
    }
    if (step.followUp != nullptr) step.followUp(session);
    clock.Done(stepText);
  }
  const std::string endText = Sjis("終了");
  progress.AddLine(endText);
  if (!missing.empty()) progress.AddLine(Sjis("見つからなかったファイル（変換していません）: ") + missing);

  WriteMapWindow(run);
  run.WorkspaceFile.Close();
  WriteRunQgisProject(session, run);
  clock.Done(endText);
}

}  // namespace velmaran

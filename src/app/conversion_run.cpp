#include "app/conversion_run.h"

#include <chrono>

#include "app/conversion_steps.h"
#include "app/extent_scan.h"
#include "app/run_qgis_project.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "run/run_state.h"
#include "toolkit/cp932.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

// The map-window commands after "Map From <list>".
constexpr std::string_view kMapWindowLines[] = {
    "Set Map",
    "  Layer 1",
    "    Display Graphic",
    "    Global   Symbol (35,0,12)",
    "    Label Line Arrow Position Above Right Font (\"ＭＳ ゴシック\",0,12,16711680) Pen (1,2,0)",
    "      With 図根点名称",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
    "  Layer 4",
    "    Display Graphic",
    "    Global   Symbol (35,0,12)",
    "    Label Line None Position Center Font (\"ＭＳ 明朝\",0,14,255) Pen (1,2,0)",
    "      With 地番",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
};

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
        records_(run.RecordsRead) {}
  void Done(std::string_view cp932Text) {
    const auto now = std::chrono::steady_clock::now();
    const double cpu = platform::ProcessorSeconds();
    run_.Log.StepTimed(cp932Text, {std::chrono::duration<double>(now - mark_).count(), cpu - cpuMark_,
                                   run_.RecordsRead - records_});
    mark_ = now;
    cpuMark_ = cpu;
    records_ = run_.RecordsRead;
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
  run.Extent = GatherExtent(run.Names.InputBase, &run.RecordsRead);
  clock.Done(scanText);

  for (const ConversionStep& step : ConversionSteps()) {
    const std::string stepText = Sjis(step.progressText);
    progress.AddLine(stepText);
    const std::string inputPath = run.Names.InputBase + std::string(step.extension);
    ReadingInputFile(inputPath, [&] { step.convert(session, run, inputPath); });
    if (step.followUp != nullptr) step.followUp(session);
    clock.Done(stepText);
  }
  const std::string endText = Sjis("終了");
  progress.AddLine(endText);

  run.WorkspaceFile.Line("Map From " + run.MapTableList);
  for (std::string_view line : kMapWindowLines) run.WorkspaceFile.Line(Sjis(line));
  run.WorkspaceFile.Close();
  WriteRunQgisProject(session, run);
  clock.Done(endText);
}

}  // namespace velmaran

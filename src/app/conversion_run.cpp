#include "app/conversion_run.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "app/conversion_steps.h"
#include "app/data_set_files.h"
#include "app/extent_scan.h"
#include "platform/file_system.h"
#include "app/run_qgis_project.h"
#include "platform/process.h"
#include "run/run_state.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

// The label clauses of the map window for the control points (their names)
// and for the parcels (their lot numbers), each after its "Layer <n>" line.
constexpr std::string_view kControlPointLabels[] = {
    "    Display Graphic",
    "    Global   Symbol (35,0,12)",
    "    Label Line Arrow Position Above Right Font (\"ＭＳ ゴシック\",0,12,16711680) Pen (1,2,0)",
    "      With 図根点名称",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
};
constexpr std::string_view kParcelLabels[] = {
    "    Display Graphic",
    "    Global   Symbol (35,0,12)",
    "    Label Line None Position Center Font (\"ＭＳ 明朝\",0,14,255) Pen (1,2,0)",
    "      With 地番",
    "      Parallel On Auto On Overlap Off Duplicates On Offset 2",
    "     Visibility On",
};

// The map window of the geometry tables. A label block names a column of its
// own table, so it is written for the position that table has in the list,
// and not at all when the table is missing: a block on another table would
// name a column that table lacks, which MapInfo refuses.
void WriteMapWindow(Run& run) {
  if (run.MapTableList.empty()) return;
  OutputFile& workspace = run.WorkspaceFile;
  workspace.Line("Map From " + run.MapTableList);
  const int controlPoints = run.MapLayerPosition("Tcp");
  const int parcels = run.MapLayerPosition("Pol");
  if (controlPoints == 0 && parcels == 0) return;
  workspace.Line("Set Map");
  const auto labelBlock = [&](int position, std::span<const std::string_view> lines) {
    if (position == 0) return;
    workspace.Line("  Layer " + std::to_string(position));
    for (std::string_view line : lines) workspace.Line(Sjis(line));
  };
  labelBlock(controlPoints, kControlPointLabels);
  labelBlock(parcels, kParcelLabels);
}

// A workspace named by a folder's name would be written beside that folder,
// with its layers in the folder above: refused before anything is written.
void RefuseFolderAsWorkspace(const std::string& workspaceName) {
  if (platform::KindOfPath(NativePath(workspaceName)) == platform::PathKind::Folder) {
    throw RunError(workspaceName +
                   Sjis(": フォルダです。ワークファイルはフォルダの中の名前で指定してください（例: ") +
                   workspaceName + "/" + FilePart(workspaceName) + Sjis("）"));
  }
}

// True when the name ends in ".hed", in any letter case.
bool NamesAHeaderFile(std::string_view name) {
  const std::string_view extension = name.substr(RemoveExtension(name).size());
  constexpr std::string_view kHed = ".hed";
  return extension.size() == kHed.size() &&
         std::equal(extension.begin(), extension.end(), kHed.begin(), [](char c, char lower) {
           return c == lower || (c >= 'A' && c <= 'Z' && c - 'A' + 'a' == lower);
         });
}

// The header file decides the data set, its coordinate system and its
// district: without it nothing is converted and nothing is written.
void RequireHeaderFile(const std::string& found, const std::string& headerName, const RunNames& names) {
  if (found.empty()) {
    // The name as given when it names a header file, else the one looked for.
    const std::string named = NamesAHeaderFile(headerName) ? headerName : names.InputBase + ".hed";
    throw RunError(named + Sjis(": 地区別情報ファイルが見つかりません"));
  }
  if (platform::KindOfPath(NativePath(found)) == platform::PathKind::Folder) {
    throw RunError(found + Sjis(": 地区別情報ファイルではなくフォルダです"));
  }
  RecordReader probe;
  platform::SystemError error;
  if (!probe.Open(found, error)) {
    throw RunError(found + Sjis(": 地区別情報ファイルを読めません（") + IoReason(error) + Sjis("）"));
  }
}

// A file of the data set that is there but cannot be read is not converted.
void WarnUnreadable(Progress& progress, const std::string& path) {
  RecordReader probe;
  platform::SystemError error;
  if (probe.Open(path, error)) return;  // readable again: it changed meanwhile
  progress.AddWarning(path + Sjis(": 読めないため変換しません（") + IoReason(error) + Sjis("）"));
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

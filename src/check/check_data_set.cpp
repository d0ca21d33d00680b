#include "check/check_data_set.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

#include "check/figure_places.h"
#include "check/figure_table.h"
#include "check/group_files.h"
#include "check/missing_files.h"
#include "check/parcel_table.h"
#include "check/point_table.h"
#include "check/sheet_list.h"
#include "check/text_encoding.h"
#include "toolkit/file_names.h"
#include "toolkit/interruption.h"

namespace velmaran::check {
namespace {

// The input files in the order the conversion reads them, which is the order of the findings.
enum FileRank { kHed, kTcp, kPnt, kAtr, kPol, kCos, kUnd, kLin, kMap, kFileCount };
constexpr std::string_view kExtensions[kFileCount] = {".hed", ".tcp", ".pnt", ".atr", ".pol",
                                                      ".cos", ".und", ".lin", ".map"};

void TakeInBounds(DistrictOutline& outline, const std::vector<Finding>& findings) {
  bool any = false;
  for (size_t parcel = 0; parcel < outline.Count() && !any; ++parcel) any = !outline.Ring(parcel).empty();
  for (const Finding& finding : findings) {
    if (!finding.position) continue;
    const MapPoint& p = *finding.position;
    if (!any) {
      outline.min = outline.max = p;
      any = true;
    }
    outline.min = {std::min(outline.min.x, p.x), std::min(outline.min.y, p.y)};
    outline.max = {std::max(outline.max.x, p.x), std::max(outline.max.y, p.y)};
  }
}

// Notes the time since the last lap under a step's name, when asked to. A
// stop asked for is answered between steps (and within the long ones).
class StepClock {
 public:
  explicit StepClock(std::vector<CheckStepTime>* times) : times_(times) {}
  void Lap(std::string_view step) {
    toolkit::StopIfInterrupted();
    if (times_ == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    const std::clock_t processor = std::clock();
    times_->push_back({step, std::chrono::duration<double>(now - last_).count(),
                       static_cast<double>(processor - lastProcessor_) / CLOCKS_PER_SEC});
    last_ = now;
    lastProcessor_ = processor;
  }

 private:
  std::vector<CheckStepTime>* times_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::clock_t lastProcessor_ = std::clock();
};

// One finding for each file the delivery lacks, counting the findings that
// follow only from its absence and were not listed one by one.
void ReportMissingFiles(const FileContents (&contents)[kFileCount], const SourceFile (&files)[kFileCount],
                        FindingSink& sink) {
  for (int rank = 0; rank < kFileCount; ++rank) {
    if (contents[rank] == FileContents::Text) continue;
    const bool empty = contents[rank] == FileContents::Empty;
    if (empty && rank == kHed) continue;  // a header without a record is the header's own finding
    const std::string_view extension = kExtensions[rank];
    int64_t following = 0;
    for (std::string_view code : ItemsFollowingFromAbsence(extension)) following += sink.Withheld(code);
    sink.Report(files[rank], 0, "missing-file", MissingFileSeverity(extension), [&](Finding& finding) {
      finding.message = empty ? sink.Format("{} は空です", {files[rank].name})
                              : sink.Format("{} がありません", {files[rank].name});
      if (following > 0)
        finding.message +=
            sink.Format("（そのために見つかった {} 件の指摘は一件ずつ挙げていません）", {IntText(following)});
    });
  }
}

}  // namespace

CheckResult CheckDataSet(const std::string& cp932InputBase, const CheckOptions& options) {
  return CheckDataSet(
      cp932InputBase, [&](std::string_view extension) { return cp932InputBase + std::string(extension); },
      options);
}

CheckResult CheckDataSet(const std::string& cp932InputBase, const DataSetPathOf& pathOf,
                         const CheckOptions& options) {
  FindingSink sink(options.maxListedPerItem, options.maxListed);
  for (const auto& [code, severity] : options.rules.severities) sink.SetSeverity(code, severity);
  const std::string baseName = toolkit::FilePart(cp932InputBase);
  SourceFile files[kFileCount];
  std::string paths[kFileCount];
  for (int rank = 0; rank < kFileCount; ++rank) {
    const std::string found = pathOf(kExtensions[rank]);
    // A file that is not there keeps the name the data set would give it.
    paths[rank] = found.empty() ? cp932InputBase + std::string(kExtensions[rank]) : found;
    files[rank] = {found.empty() ? baseName + std::string(kExtensions[rank]) : toolkit::FilePart(found),
                   rank};
    if (!found.empty() && options.feedOf) files[rank].feed = options.feedOf(found);
  }
  const auto path = [&](FileRank rank) { return paths[rank]; };

  StepClock clock(options.stepTimes);

  // --- acceptance: which files are there, and are they code page 932 text:
  // judged as the reader of each file reads it ---
  std::vector<EncodingWatch> watches;
  watches.reserve(kFileCount);
  for (int rank = 0; rank < kFileCount; ++rank) {
    watches.emplace_back(sink, files[rank]);
    files[rank].watch = &watches.back();
  }
  FileContents contents[kFileCount] = {};
  bool present[kFileCount] = {};
  const auto judgeText = [&](FileRank rank) {
    contents[rank] = watches[rank].Finish();
    present[rank] = contents[rank] == FileContents::Text;
  };
  const auto withholdWhatFollows = [&](FileRank rank) {
    if (present[rank]) return;
    for (std::string_view code : ItemsFollowingFromAbsence(kExtensions[rank])) sink.Withhold(code);
  };

  HeaderFacts header;
  CheckDistrictHeader(path(kHed), files[kHed], sink, header);
  judgeText(kHed);
  std::vector<ControlPoint> controls;
  CheckControlPoints(path(kTcp), files[kTcp], sink, controls);
  judgeText(kTcp);
  SheetList sheets;
  sheets.Read(path(kMap), files[kMap], sink);
  judgeText(kMap);
  clock.Lap("hed tcp map");
  // The registries of the conversion when there is one, else the check's own.
  const RegisteredData& registered = options.registered;
  registry::PointRegistry ownPoints;
  registry::ParcelKeyTable ownParcels;
  std::optional<PointTable> points;
  if (registered.points != nullptr) points.emplace(PointTable::Filled{*registered.points});
  else points.emplace(ownPoints);
  points->Read(path(kPnt), files[kPnt], sink);
  judgeText(kPnt);
  withholdWhatFollows(kPnt);
  clock.Lap("pnt");
  std::optional<ParcelTable> parcelTable;
  if (registered.parcels != nullptr) parcelTable.emplace(ParcelTable::Filled{*registered.parcels});
  else parcelTable.emplace(ownParcels);
  ParcelTable& parcels = *parcelTable;
  parcels.Read(path(kAtr), files[kAtr], sink, sheets);
  judgeText(kAtr);
  withholdWhatFollows(kAtr);
  if (options.awaitRegistries) options.awaitRegistries();
  points->RequireOnePerRecord();
  parcels.RequireOnePerRecord();
  clock.Lap("atr");
  FigureTable figures;
  const bool figuresRead = figures.Read(path(kPol), files[kPol], sink, *points, parcels);
  judgeText(kPol);
  clock.Lap("pol");
  const bool coOwnersRead = CheckCoOwners(path(kCos), files[kCos], sink, parcels);
  judgeText(kCos);
  std::vector<Constituent> constituents;
  CheckUndetermined(path(kUnd), files[kUnd], sink, parcels, constituents);
  judgeText(kUnd);
  // No key is looked up from here on: the parcels' registry goes, unless the conversion's.
  parcels.EndLookups();
  ownParcels.Clear();
  const NearPoints nearPoints = NearPointsOf(*points, options.rules, sink.MaxListedPerItem());
  const bool linesRead = CheckBoundaryLines(path(kLin), files[kLin], sink, *points);
  judgeText(kLin);
  clock.Lap("cos und lin");

  CheckShapes(figures, parcels, sink);
  clock.Lap("shapes");
  figures.ReportJoins(sink);
  clock.Lap("figure joins");
  CheckOverlaps(figures, sink);
  clock.Lap("overlaps");
  // The points' own findings, then the point table goes: the network's edges
  // take its room. Each file's findings keep the order they had when the
  // network came first (those of one line are listed in the order found).
  ReportNearPoints(*points, nearPoints, sink);
  if (present[kTcp]) CheckControlPointUses(controls, points->controlUses, files[kPnt], sink);
  points->ReportDuplicates(sink);
  // Without figures and boundary lines every point would count as unused.
  if (figuresRead || linesRead) points->ReportUnused(sink);
  points->ReportFarPoints(sink);
  points.reset();  // the largest table, no longer needed
  ownPoints.ClearPoints();
  if (options.pointsDone) options.pointsDone();
  clock.Lap("points");

  // --- acceptance: the parcels as one network ---
  CheckNetwork(figures, parcels, sheets, options.rules, sink);
  clock.Lap("network");

  // --- acceptance: references between files ---
  parcels.ReportDateOrder(sink, header.createdMonth);
  ReportConstituentFigures(constituents, figures, files[kUnd], sink);
  clock.Lap("references");

  parcels.ReportDuplicates(sink);
  // Without a figure file every parcel would lack its figure.
  if (figuresRead) {
    parcels.ReportWithoutFigure(sink);
    parcels.ReportStatesWithFigure(sink);
  }
  parcels.ReportEmptyAreas(sink);
  if (coOwnersRead) parcels.ReportCoOwnerFlags(sink);
  sheets.ReportDuplicates(sink);
  clock.Lap("parcels");

  ReportMissingFiles(contents, files, sink);

  CheckResult result;
  result.findings = sink.TakeSorted();
  PlaceOnFigures(figures, result.findings);
  // Last, since it takes the figures' vertices.
  if (options.wantOutline) result.outline = std::move(figures).TakeOutline();
  clock.Lap("outline");
  TakeInBounds(result.outline, result.findings);
  result.totals = sink.Totals();
  for (const ItemTotal& total : result.totals) {
    switch (total.severity) {
      case Severity::Error: result.errors += total.found; break;
      case Severity::Warning: result.warnings += total.found; break;
      case Severity::Info: result.infos += total.found; break;
    }
  }
  clock.Lap("findings");
  return result;
}

}  // namespace velmaran::check

#include "compare/comparison.h"

#include <algorithm>
#include <future>
#include <unordered_set>

#include "check/check_data_set.h"
#include "compare/change_list.h"
#include "compare/delivery_index.h"
#include "compare/finding_diff.h"
#include "compare/other_diff.h"
#include "compare/parcel_diff.h"
#include "compare/point_diff.h"
#include "compare/record_fields.h"
#include "records/hed_records.h"
#include "records/pol_records.h"
#include "toolkit/beside.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/numbers.h"

namespace velmaran::compare {
namespace {

struct District {
  int32_t municipality = 0;
  int32_t zone = 0;
  std::string name;
  std::string created;
};

District DistrictOf(const Delivery& delivery) {
  District district;
  if (delivery.header.empty()) return district;
  const records::DistrictRecord header =
      records::RecordOf<records::HedDistrict>(delivery.header.front().Text());
  district.municipality = toolkit::FieldToInt(header[records::HedDistrict::Municipality], 0);
  district.zone = toolkit::FieldToInt(header[records::HedDistrict::Zone], 0);
  district.name = std::string(header[records::HedDistrict::DistrictName].empty()
                                  ? header[records::HedDistrict::MunicipalityName]
                                  : header[records::HedDistrict::DistrictName]);
  return district;
}

void RequireSameDistrict(const Delivery& olds, const Delivery& news) {
  if (olds.header.empty() || news.header.empty()) return;  // nothing says otherwise
  const District a = DistrictOf(olds), b = DistrictOf(news);
  if (a.municipality == b.municipality && a.zone == b.zone) return;
  using toolkit::UserText;
  throw DifferentDistricts(UserText::FromUtf8("別の地区のデータです（旧: 市区町村コード ") +
                           UserText::FromNumber(a.municipality) + UserText::FromUtf8("、座標系 ") +
                           UserText::FromNumber(a.zone) + UserText::FromUtf8("／新: 市区町村コード ") +
                           UserText::FromNumber(b.municipality) + UserText::FromUtf8("、座標系 ") +
                           UserText::FromNumber(b.zone) + UserText::FromUtf8("）"));
}

size_t TargetOrder(Target target) { return static_cast<size_t>(target); }

void SortRows(std::vector<Change>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Change& a, const Change& b) {
    if (a.target != b.target) return TargetOrder(a.target) < TargetOrder(b.target);
    const uint32_t lineA = a.newLine ? a.newLine : a.oldLine, lineB = b.newLine ? b.newLine : b.oldLine;
    if (a.hasFile != b.hasFile) return a.hasFile;
    if (a.file != b.file) return a.file < b.file;
    return lineA < lineB;
  });
}

std::string KeyText(const check::ParcelKey& key) { return key.oaza + ',' + key.koaza + ',' + key.lot; }

// The rings of a delivery's figures for the map, each with its figure; only
// those of figures with a key in `onlyKeys` when given.
struct FigureRings {
  MapRings rings;
  std::vector<uint32_t> figures;
};

FigureRings Rings(const DeliveryIndex& index, const std::unordered_set<std::string>* onlyKeys) {
  FigureRings out;
  const Delivery& delivery = index.delivery;
  // Room for every vertex at once: the list never grows by a copy of itself.
  if (!onlyKeys) out.rings.Reserve(delivery.vertices.size());
  for (uint32_t i = 0; i < delivery.figures.size(); ++i) {
    if (onlyKeys &&
        onlyKeys->count(KeyText(KeyTextsOfLine<records::PolFigure>(delivery.figures[i].head.Text()))) == 0)
      continue;
    for (const RingVertex& vertex : index.Ring(i)) {
      if (vertex.place) out.rings.AddPlace(*vertex.place);
    }
    if (out.rings.PlacesSinceLastRing() < 2) {
      out.rings.DropPlaces();
      continue;
    }
    out.rings.EndRing();
    out.figures.push_back(i);
  }
  return out;
}

// The rings of the figures of parcels a change concerns, marked.
MapRings MarkedRings(FigureRings found, const Delivery& delivery,
                     const std::unordered_set<std::string>& changedKeys) {
  for (size_t i = 0; i < found.rings.size(); ++i) {
    const std::string_view head = delivery.figures[found.figures[i]].head.Text();
    if (changedKeys.count(KeyText(KeyTextsOfLine<records::PolFigure>(head))) != 0) found.rings.MarkChanged(i);
  }
  return std::move(found.rings);
}

check::CheckResult Check(const DeliveryInput& input) {
  check::CheckOptions options;
  options.wantOutline = false;
  return check::CheckDataSet(input.inputBase, input.pathOf, options);
}

}  // namespace

std::string FileNameOf(const Change& change, const Comparison& comparison) {
  if (!change.hasFile) return {};
  const size_t kind = static_cast<size_t>(change.file);
  if (change.newLine != 0 || change.oldLine == 0)
    return comparison.newFiles[kind].empty() ? comparison.oldFiles[kind] : comparison.newFiles[kind];
  return comparison.oldFiles[kind].empty() ? comparison.newFiles[kind] : comparison.oldFiles[kind];
}

namespace {

// Reads both deliveries and lists how their data differ; the map's rings when
// asked. What it reads is gone when it returns, before the checks start.
void CompareData(const DeliveryInput& olds, const DeliveryInput& news, const CompareOptions& options,
                 bool wantMap, Comparison& comparison, ChangeList& changes) {
  // The old delivery keeps only the lines the new one lacks: the rest are
  // the new one's bytes. It is read beside the new one, each file once the
  // new one's is read.
  Delivery newDelivery, oldDelivery;
  FilesRead newRead;
  auto oldLoad = toolkit::Beside([&] {
    LoadDelivery(oldDelivery, toolkit::FilePart(olds.inputBase), olds.pathOf,
                 {&newDelivery, &newRead, nullptr});
  });
  LoadDelivery(newDelivery, toolkit::FilePart(news.inputBase), news.pathOf, {nullptr, nullptr, &newRead});
  oldLoad.get();
  if (!options.force) RequireSameDistrict(oldDelivery, newDelivery);

  const District oldDistrict = DistrictOf(oldDelivery), newDistrict = DistrictOf(newDelivery);
  comparison.oldName = oldDistrict.name;
  comparison.newName = newDistrict.name;
  comparison.oldCreated = oldDistrict.created;
  comparison.newCreated = newDistrict.created;
  comparison.oldDataSet = oldDelivery.dataSetName;
  comparison.newDataSet = newDelivery.dataSetName;
  comparison.oldFiles = oldDelivery.fileNames;
  comparison.newFiles = newDelivery.fileNames;

  auto newIndexing = toolkit::Beside([&] { return DeliveryIndex(newDelivery); });
  const DeliveryIndex oldIndex(oldDelivery);
  const DeliveryIndex newIndex = newIndexing.get();
  // The map's rings of the new delivery are drawn beside the diffs, which
  // only read the indexes too.
  std::future<FigureRings> newRings;
  if (wantMap) newRings = toolkit::Beside([&] { return Rings(newIndex, nullptr); });
  DiffHeader(oldDelivery, newDelivery, changes);
  MovedNames moved;
  DiffPoints(oldIndex, newIndex, changes, moved);
  MarkMovesBeyondTolerance(oldIndex, newIndex, changes);
  DiffParcels(oldIndex, newIndex, moved, changes);
  DiffControlPoints(oldDelivery, newDelivery, changes);
  DiffSheets(oldDelivery, newDelivery, changes);
  DiffBoundaries(oldDelivery, newDelivery, changes);
  DiffUndetermined(oldDelivery, newDelivery, changes);
  if (!wantMap) return;
  std::unordered_set<std::string> changedKeys;
  for (const Change& change : changes.rows) {
    if (change.target == Target::Parcel) changedKeys.insert(KeyText(change.key));
    if (change.oldKey) changedKeys.insert(KeyText(*change.oldKey));
  }
  comparison.newRings = MarkedRings(newRings.get(), newDelivery, changedKeys);
  comparison.oldRings = MarkedRings(Rings(oldIndex, &changedKeys), oldDelivery, changedKeys);
}

}  // namespace

Comparison CompareDeliveries(const DeliveryInput& olds, const DeliveryInput& news,
                             const CompareOptions& options, bool wantMap) {
  Comparison comparison;
  ChangeList changes;
  CompareData(olds, news, options, wantMap, comparison, changes);
  // The checks of both, side by side, once the deliveries' records are gone:
  // each needs as much memory as they did.
  auto oldCheck = toolkit::Beside([&] { return Check(olds); });
  const check::CheckResult newFindings = Check(news);
  const check::CheckResult oldFindings = oldCheck.get();
  DiffFindings(oldFindings.findings, newFindings.findings, changes);
  if (options.requests) {
    comparison.hadRequest = true;
    MarkRequests(*options.requests, newFindings.findings, changes);
  }
  SortRows(changes.rows);
  comparison.changes = std::move(changes.rows);
  for (const Change& change : comparison.changes) {
    if (!IsDataChange(change)) continue;
    ++comparison.dataChanges;
    if (change.unrequested) ++comparison.unrequested;
  }
  return comparison;
}

}  // namespace velmaran::compare

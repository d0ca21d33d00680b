#include "compare/delivery_loader.h"

#include "records/atr_records.h"
#include "records/cos_records.h"
#include "records/hed_records.h"
#include "records/lin_records.h"
#include "records/map_records.h"
#include "records/pnt_records.h"
#include "records/pol_records.h"
#include "records/record_file.h"
#include "records/tcp_records.h"
#include "records/und_records.h"
#include "toolkit/file_names.h"

namespace velmaran::compare {
namespace {

// Reads the files with the record layer of the conversion, so that both
// deliveries split into records and groups exactly as a conversion reads them.
class FileLoader {
 public:
  FileLoader(Delivery& delivery, const DeliveryPathOf& pathOf) : delivery_(delivery), pathOf_(pathOf) {}

  template <typename Kind>
  void Lines(FileKind kind, std::vector<Line>& lines) {
    RecordFile<Kind> file;
    if (!Open(file, kind)) return;
    for (Record<Kind> record; file.Next(record);) lines.push_back(delivery_.Keep(record.text, record.line));
    lines.shrink_to_fit();
  }

  // A file that ends inside a group ends it there.
  template <typename Head, typename Member>
  void Groups(FileKind kind, std::vector<Group>& groups, std::vector<Line>& members) {
    GroupFile<Head, Member> file;
    if (!Open(file, kind)) return;
    while (file.NextGroup()) {
      Group group;
      group.head = delivery_.Keep(file.HeadRecord().text, file.HeadRecord().line);
      group.first = static_cast<uint32_t>(members.size());
      for (Record<Member> member; file.NextMember(member);)
        members.push_back(delivery_.Keep(member.text, member.line));
      group.count = static_cast<uint32_t>(members.size() - group.first);
      groups.push_back(group);
    }
    // Both deliveries are held at once: the lists give back what growing them left over.
    groups.shrink_to_fit();
    members.shrink_to_fit();
  }

 private:
  template <typename File>
  bool Open(File& file, FileKind kind) {
    const std::string path = pathOf_(ExtensionOf(kind));
    if (path.empty() || !file.Open(path)) return false;
    delivery_.fileNames[static_cast<size_t>(kind)] = FilePart(path);
    return true;
  }

  Delivery& delivery_;
  const DeliveryPathOf& pathOf_;
};

}  // namespace

Delivery LoadDelivery(std::string_view dataSetName, const DeliveryPathOf& pathOf) {
  Delivery delivery;
  delivery.dataSetName = dataSetName;
  FileLoader load(delivery, pathOf);
  load.Lines<HedDistrict>(FileKind::Hed, delivery.header);
  load.Lines<TcpPoint>(FileKind::Tcp, delivery.controlPoints);
  load.Lines<PntPoint>(FileKind::Pnt, delivery.points);
  load.Groups<AtrParcel, AtrMapNumber>(FileKind::Atr, delivery.parcels, delivery.mapNumbers);
  load.Groups<PolFigure, PolVertex>(FileKind::Pol, delivery.figures, delivery.vertices);
  load.Groups<CosParcel, CosOwner>(FileKind::Cos, delivery.coOwners, delivery.owners);
  load.Groups<UndParcel, UndConstituent>(FileKind::Und, delivery.undetermined, delivery.constituents);
  load.Groups<LinBoundary, LinVertex>(FileKind::Lin, delivery.boundaries, delivery.boundaryVertices);
  load.Lines<MapSheet>(FileKind::Map, delivery.sheets);
  return delivery;
}

}  // namespace velmaran::compare

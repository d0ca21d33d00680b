#include "compare/delivery_loader.h"

#include "toolkit/fields.h"
#include "toolkit/file_names.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran::compare {
namespace {

// The field of a head record that counts its members, as the conversion reads it.
int32_t MemberCount(std::string_view head, int fieldNumber) {
  std::string_view field;
  for (int i = 0; i < fieldNumber; ++i) field = SplitField(head);
  const int32_t count = FieldToInt(field, 0);
  return count > 0 ? count : 0;
}

// A .lin header: one quote at each end is removed before it is split.
std::string_view WithoutOuterQuotes(std::string_view head) {
  if (!head.empty() && head.front() == '"') head.remove_prefix(1);
  if (!head.empty() && head.back() == '"') head.remove_suffix(1);
  return head;
}

class FileLoader {
 public:
  FileLoader(Delivery& delivery, const DeliveryPathOf& pathOf) : delivery_(delivery), pathOf_(pathOf) {}

  // Opens the file of a kind; false when the data set has none.
  bool Open(FileKind kind) {
    const std::string path = pathOf_(ExtensionOf(kind));
    if (path.empty() || !reader_.Open(path)) return false;
    delivery_.fileNames[static_cast<size_t>(kind)] = FilePart(path);
    return true;
  }

  void Lines(std::vector<Line>& lines) {
    std::string_view line;
    while (reader_.ReadLine(line)) lines.push_back(delivery_.Keep(line, reader_.LineNumber()));
  }

  // Groups whose head's field `countField` counts the members; a file that
  // ends inside a group ends it there.
  void Groups(std::vector<Group>& groups, std::vector<Line>& members, int countField,
              bool quotedHead = false) {
    std::string_view line;
    while (reader_.ReadLine(line)) {
      Group group;
      group.head = delivery_.Keep(line, reader_.LineNumber());
      group.first = static_cast<uint32_t>(members.size());
      const std::string_view counted = quotedHead ? WithoutOuterQuotes(group.head.Text()) : group.head.Text();
      const int32_t count = MemberCount(counted, countField);
      for (int32_t i = 0; i < count && reader_.ReadLine(line); ++i)
        members.push_back(delivery_.Keep(line, reader_.LineNumber()));
      group.count = static_cast<uint32_t>(members.size() - group.first);
      groups.push_back(group);
    }
  }

 private:
  Delivery& delivery_;
  const DeliveryPathOf& pathOf_;
  RecordReader reader_;
};

}  // namespace

Delivery LoadDelivery(std::string_view dataSetName, const DeliveryPathOf& pathOf) {
  Delivery delivery;
  delivery.dataSetName = dataSetName;
  auto load = [&](FileKind kind, auto&& read) {
    FileLoader loader(delivery, pathOf);
    if (loader.Open(kind)) read(loader);
  };
  load(FileKind::Hed, [&](FileLoader& file) { file.Lines(delivery.header); });
  load(FileKind::Tcp, [&](FileLoader& file) { file.Lines(delivery.controlPoints); });
  load(FileKind::Pnt, [&](FileLoader& file) { file.Lines(delivery.points); });
  load(FileKind::Atr, [&](FileLoader& file) { file.Groups(delivery.parcels, delivery.mapNumbers, 21); });
  load(FileKind::Pol, [&](FileLoader& file) { file.Groups(delivery.figures, delivery.vertices, 6); });
  load(FileKind::Cos, [&](FileLoader& file) { file.Groups(delivery.coOwners, delivery.owners, 6); });
  load(FileKind::Und,
       [&](FileLoader& file) { file.Groups(delivery.undetermined, delivery.constituents, 4); });
  load(FileKind::Lin,
       [&](FileLoader& file) { file.Groups(delivery.boundaries, delivery.boundaryVertices, 2, true); });
  load(FileKind::Map, [&](FileLoader& file) { file.Lines(delivery.sheets); });
  return delivery;
}

}  // namespace velmaran::compare

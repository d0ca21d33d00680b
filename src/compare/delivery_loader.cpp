#include "compare/delivery_loader.h"

#include <algorithm>
#include <vector>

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

const Line& LineOf(const Line& line) { return line; }
const Line& LineOf(const Group& group) { return group.head; }

// Walks the other delivery's list in step with the lines read: a line with
// the bytes of the other's next line, or of one a little further on (past
// lines only the other has), is that line. After a run of lines the other
// lacks, a longer look ahead finds the place again.
template <typename List>
class SameLines {
 public:
  explicit SameLines(const List* others) : others_(others) {}

  const Line* Find(std::string_view text) {
    if (!others_) return nullptr;
    // A long look each time the run of misses doubles: a file with nothing in common costs a few.
    constexpr size_t kNear = 16, kFar = size_t{1} << 16;
    const bool far = misses_ >= 8 && (misses_ & (misses_ - 1)) == 0;
    const size_t end = std::min(others_->size(), next_ + (far ? kFar : kNear));
    for (size_t i = next_; i < end; ++i) {
      const Line& other = LineOf((*others_)[i]);
      if (other.Text() == text) {
        next_ = i + 1;
        misses_ = 0;
        return &other;
      }
    }
    ++misses_;
    return nullptr;
  }

 private:
  const List* others_;
  size_t next_ = 0;
  size_t misses_ = 0;
};

// Reads the files with the record layer of the conversion, so that both
// deliveries split into records and groups exactly as a conversion reads them.
class FileLoader {
 public:
  FileLoader(Delivery& delivery, const DeliveryPathOf& pathOf, const ReadBeside& beside)
      : delivery_(delivery), pathOf_(pathOf), beside_(beside), sameBytes_(beside.sameBytes) {}

  template <typename Kind>
  void ReadLines(FileKind kind, Lines Delivery::*list) {
    Start(kind);
    records::RecordFile<Kind> file;
    if (!Open(file, kind)) return Done(kind);
    Lines& lines = delivery_.*list;
    SameLines<Lines> same(sameBytes_ ? &(sameBytes_->*list) : nullptr);
    Reserve(lines, list);
    std::string_view line;
    for (uint64_t number = 0; file.NextLine(line, number);) lines.push_back(Keep(same, line, number));
    Done(kind);
  }

  // A file that ends inside a group ends it there.
  template <typename Head, typename Member>
  void ReadGroups(FileKind kind, Groups Delivery::*groupList, Lines Delivery::*memberList) {
    Start(kind);
    records::GroupFile<Head, Member> file;
    if (!Open(file, kind)) return Done(kind);
    Groups& groups = delivery_.*groupList;
    Lines& members = delivery_.*memberList;
    SameLines<Groups> sameHeads(sameBytes_ ? &(sameBytes_->*groupList) : nullptr);
    SameLines<Lines> sameMembers(sameBytes_ ? &(sameBytes_->*memberList) : nullptr);
    Reserve(groups, groupList);
    Reserve(members, memberList);
    while (file.NextGroup()) {
      Group group;
      group.head = Keep(sameHeads, file.HeadRecord().text, file.HeadRecord().line);
      group.first = static_cast<uint32_t>(members.size());
      for (records::Record<Member> member; file.NextMember(member);)
        members.push_back(Keep(sameMembers, member.text, member.line));
      group.count = static_cast<uint32_t>(members.size() - group.first);
      groups.push_back(group);
    }
    Done(kind);
  }

 private:
  // The other delivery's file is read before this one's shares its lines.
  void Start(FileKind kind) {
    if (sameBytes_ && beside_.sameRead && !beside_.sameRead->WaitFor(kind)) sameBytes_ = nullptr;
  }
  void Done(FileKind kind) {
    if (beside_.read) beside_.read->Done(kind);
  }

  // The list as long as the other delivery's and a little more, when there
  // is one. The room a list has left costs nothing: a long list's memory is
  // the system's, and its pages are only taken once written.
  template <typename List>
  void Reserve(List& list, List Delivery::*same) {
    if (!sameBytes_) return;
    const size_t others = (sameBytes_->*same).size();
    list.reserve(others + others / 32 + 64);
  }

  template <typename List>
  Line Keep(SameLines<List>& same, std::string_view text, uint64_t number) {
    if (const Line* line = same.Find(text)) return Delivery::Shared(*line, number);
    return delivery_.Keep(text, number);
  }

  template <typename File>
  bool Open(File& file, FileKind kind) {
    const std::string path = pathOf_(ExtensionOf(kind));
    if (path.empty() || !file.Open(path)) return false;
    delivery_.fileNames[static_cast<size_t>(kind)] = toolkit::FilePart(path);
    return true;
  }

  Delivery& delivery_;
  const DeliveryPathOf& pathOf_;
  const ReadBeside& beside_;
  const Delivery* sameBytes_;  // none once the other's reader stopped
};

}  // namespace

void FilesRead::Done(FileKind kind) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_[static_cast<size_t>(kind)] = true;
  }
  changed_.notify_all();
}

void FilesRead::Stopped() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool FilesRead::WaitFor(FileKind kind) const {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return done_[static_cast<size_t>(kind)] || stopped_; });
  return done_[static_cast<size_t>(kind)];
}

void LoadDelivery(Delivery& delivery, std::string_view dataSetName, const DeliveryPathOf& pathOf,
                  const ReadBeside& beside) {
  // Whatever stops this reader, one waiting beside it goes on alone.
  struct StopsBeside {
    FilesRead* read;
    ~StopsBeside() {
      if (read) read->Stopped();
    }
  } stops{beside.read};
  delivery.dataSetName = dataSetName;
  FileLoader load(delivery, pathOf, beside);
  load.ReadLines<records::HedDistrict>(FileKind::Hed, &Delivery::header);
  load.ReadLines<records::TcpPoint>(FileKind::Tcp, &Delivery::controlPoints);
  load.ReadLines<records::PntPoint>(FileKind::Pnt, &Delivery::points);
  load.ReadGroups<records::AtrParcel, records::AtrMapNumber>(FileKind::Atr, &Delivery::parcels,
                                                             &Delivery::mapNumbers);
  load.ReadGroups<records::PolFigure, records::PolVertex>(FileKind::Pol, &Delivery::figures,
                                                          &Delivery::vertices);
  load.ReadGroups<records::CosParcel, records::CosOwner>(FileKind::Cos, &Delivery::coOwners,
                                                         &Delivery::owners);
  load.ReadGroups<records::UndParcel, records::UndConstituent>(FileKind::Und, &Delivery::undetermined,
                                                               &Delivery::constituents);
  load.ReadGroups<records::LinBoundary, records::LinVertex>(FileKind::Lin, &Delivery::boundaries,
                                                            &Delivery::boundaryVertices);
  load.ReadLines<records::MapSheet>(FileKind::Map, &Delivery::sheets);
}

}  // namespace velmaran::compare

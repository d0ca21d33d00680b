#pragma once
// One delivery of a district: every record of its nine files, with its file
// and line, as the comparison needs them. Records are kept as the bytes of
// their lines (code page 932, never converted), split into fields only when
// two of them differ; the lines of a group (a parcel and its map numbers, a
// figure and its vertices) stay together. A line may point at the same bytes
// of the other delivery (LoadDelivery), which then must outlive it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compare/system_memory.h"

namespace velmaran::compare {

// The files of a data set, in the order the conversion reads them.
enum class FileKind : uint8_t { Hed, Tcp, Pnt, Atr, Pol, Cos, Und, Lin, Map };
inline constexpr size_t kFileKinds = 9;
// ".hed", ".tcp", …
std::string_view ExtensionOf(FileKind kind);

// One record: its bytes and its line in its file.
struct Line {
  const char* data = nullptr;
  uint32_t size = 0;
  uint32_t number = 0;  // from 1
  std::string_view Text() const { return {data, size}; }
  // The same bytes; at once when they are the same in memory, as a line the
  // old delivery shares with the new one is.
  bool SameText(const Line& other) const {
    return size == other.size && (data == other.data || Text() == other.Text());
  }
};

// A head record and the member records that follow it.
struct Group {
  Line head;
  uint32_t first = 0;  // its members in the delivery's member list of that file
  uint32_t count = 0;
};

using Lines = std::vector<Line, SystemAllocator<Line>>;
using Groups = std::vector<Group, SystemAllocator<Group>>;

class Delivery {
 public:
  Delivery() = default;
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;
  Delivery(Delivery&&) = default;
  Delivery& operator=(Delivery&&) = default;

  // A copy of the bytes that stays where it is as long as the delivery.
  Line Keep(std::string_view bytes, uint64_t number);
  // A line whose bytes another delivery keeps, the same as this one's.
  static Line Shared(const Line& same, uint64_t number);

  std::string dataSetName;                        // "MIHON"
  std::array<std::string, kFileKinds> fileNames;  // without folder; empty when the file is not there
  const std::string& FileName(FileKind kind) const { return fileNames[static_cast<size_t>(kind)]; }

  Lines header;         // .hed
  Lines controlPoints;  // .tcp
  Lines points;         // .pnt
  Groups parcels;       // .atr: a parcel and its map numbers
  Lines mapNumbers;
  Groups figures;  // .pol: a figure's header and its vertex records
  Lines vertices;
  Groups coOwners;  // .cos: a parcel and its owners
  Lines owners;
  Groups undetermined;  // .und: a provisional lot and its constituent parcels
  Lines constituents;
  Groups boundaries;  // .lin: a boundary and its vertex names
  Lines boundaryVertices;
  Lines sheets;  // .map

 private:
  // Memory from the system, given back to it whole when the delivery goes:
  // the checks that follow need as much again.
  class Block {
   public:
    explicit Block(size_t bytes);
    Block(Block&& other) noexcept : data_(other.data_), bytes_(other.bytes_) { other.data_ = nullptr; }
    Block& operator=(Block&&) = delete;
    Block(const Block&) = delete;
    ~Block();
    char* Data() const { return data_; }
    size_t Size() const { return bytes_; }

   private:
    char* data_;
    size_t bytes_;
  };
  std::vector<Block> blocks_;
  size_t blockUsed_ = 0;
};

}  // namespace velmaran::compare

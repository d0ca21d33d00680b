#pragma once
// One delivery of a district: every record of its nine files, with its file
// and line, as the comparison needs them. Records are kept as the bytes of
// their lines (code page 932, never converted), split into fields only when
// two of them differ; the lines of a group (a parcel and its map numbers, a
// figure and its vertices) stay together.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
};

// A head record and the member records that follow it.
struct Group {
  Line head;
  uint32_t first = 0;  // its members in the delivery's member list of that file
  uint32_t count = 0;
};

class Delivery {
 public:
  Delivery() = default;
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;
  Delivery(Delivery&&) = default;
  Delivery& operator=(Delivery&&) = default;

  // A copy of the bytes that stays where it is as long as the delivery.
  Line Keep(std::string_view bytes, uint64_t number);

  std::string dataSetName;                        // "MIHON"
  std::array<std::string, kFileKinds> fileNames;  // without folder; empty when the file is not there
  const std::string& FileName(FileKind kind) const { return fileNames[static_cast<size_t>(kind)]; }

  std::vector<Line> header;         // .hed
  std::vector<Line> controlPoints;  // .tcp
  std::vector<Line> points;         // .pnt
  std::vector<Group> parcels;       // .atr: a parcel and its map numbers
  std::vector<Line> mapNumbers;
  std::vector<Group> figures;  // .pol: a figure's header and its vertex records
  std::vector<Line> vertices;
  std::vector<Group> coOwners;  // .cos: a parcel and its owners
  std::vector<Line> owners;
  std::vector<Group> undetermined;  // .und: a provisional lot and its constituent parcels
  std::vector<Line> constituents;
  std::vector<Group> boundaries;  // .lin: a boundary and its vertex names
  std::vector<Line> boundaryVertices;
  std::vector<Line> sheets;  // .map

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t blockUsed_ = 0;
  size_t blockSize_ = 0;
};

}  // namespace velmaran::compare

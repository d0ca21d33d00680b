#pragma once
// A seam for tests: how much of a write the disk takes. A run given one plays
// a disk that fills up part way through, on any machine; the program's own
// runs have none and write whatever the system takes.
#include <cstddef>
#include <string_view>

namespace velmaran::toolkit {

class DiskSpace {
 public:
  virtual ~DiskSpace() = default;
  // Of the `size` bytes about to be written to the file, how many fit; 0
  // fails the write as a full disk does.
  virtual size_t Room(std::string_view cp932Path, size_t size) = 0;
};

}  // namespace velmaran::toolkit

#pragma once
// A disk with room for so many bytes, shared by every file written to it:
// once they are used up, every write stops short.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "toolkit/disk_space.h"

namespace velmaran::testing {

class FillingDisk : public toolkit::DiskSpace {
 public:
  explicit FillingDisk(size_t room) : room_(room) {}
  size_t Room(std::string_view, size_t size) override {
    const size_t now = std::min(size, room_);
    room_ -= now;
    return now;
  }

 private:
  size_t room_;
};

}  // namespace velmaran::testing

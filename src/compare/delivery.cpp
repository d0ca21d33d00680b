#include "compare/delivery.h"

#include <cstring>
#include <limits>

namespace velmaran::compare {

std::string_view ExtensionOf(FileKind kind) {
  static constexpr std::string_view kExtensions[kFileKinds] = {".hed", ".tcp", ".pnt", ".atr", ".pol",
                                                               ".cos", ".und", ".lin", ".map"};
  return kExtensions[static_cast<size_t>(kind)];
}

Line Delivery::Keep(std::string_view bytes, uint64_t number) {
  // Blocks of 4 MiB that never move, so that no copy of the district is made
  // as it grows.
  constexpr size_t kBlock = size_t{4} << 20;
  if (blockSize_ - blockUsed_ < bytes.size() || blocks_.empty()) {
    blockSize_ = bytes.size() > kBlock ? bytes.size() : kBlock;
    blocks_.push_back(std::make_unique<char[]>(blockSize_));
    blockUsed_ = 0;
  }
  char* place = blocks_.back().get() + blockUsed_;
  if (!bytes.empty()) std::memcpy(place, bytes.data(), bytes.size());
  blockUsed_ += bytes.size();
  Line line;
  line.data = place;
  // A record longer than 4 GiB cannot be read into memory anyway; lines beyond 2^32 keep the last number.
  line.size = static_cast<uint32_t>(bytes.size());
  line.number = number > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                              : static_cast<uint32_t>(number);
  return line;
}

}  // namespace velmaran::compare

#include "compare/delivery.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/mapped_memory.h"

namespace velmaran::compare {

std::string_view ExtensionOf(FileKind kind) {
  static constexpr std::string_view kExtensions[kFileKinds] = {".hed", ".tcp", ".pnt", ".atr", ".pol",
                                                               ".cos", ".und", ".lin", ".map"};
  return kExtensions[static_cast<size_t>(kind)];
}

namespace {

// A record longer than 4 GiB cannot be read into memory anyway; lines beyond 2^32 keep the last number.
uint32_t LineNumber(uint64_t number) {
  return number > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(number);
}

}  // namespace

Line Delivery::Shared(const Line& same, uint64_t number) {
  Line line = same;
  line.number = LineNumber(number);
  return line;
}

Delivery::Block::Block(size_t bytes) {
  const size_t granule = platform::MappedMemoryGranule();
  bytes_ = (bytes + granule - 1) / granule * granule;
  data_ = static_cast<char*>(platform::MapMemory(bytes_));
  if (data_ == nullptr) throw std::bad_alloc();
}

Delivery::Block::~Block() {
  if (data_ != nullptr) platform::UnmapMemory(data_, bytes_);
}

Line Delivery::Keep(std::string_view bytes, uint64_t number) {
  // Blocks of 4 MiB that never move, so that no copy of the district is made
  // as it grows.
  constexpr size_t kBlock = size_t{4} << 20;
  if (blocks_.empty() || blocks_.back().Size() - blockUsed_ < bytes.size()) {
    blocks_.emplace_back(bytes.size() > kBlock ? bytes.size() : kBlock);
    blockUsed_ = 0;
  }
  char* place = blocks_.back().Data() + blockUsed_;
  if (!bytes.empty()) std::memcpy(place, bytes.data(), bytes.size());
  blockUsed_ += bytes.size();
  Line line;
  line.data = place;
  line.size = static_cast<uint32_t>(bytes.size());
  line.number = LineNumber(number);
  return line;
}

}  // namespace velmaran::compare

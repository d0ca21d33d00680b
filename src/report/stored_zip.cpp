#include "report/stored_zip.h"

#include <limits>

#include "report/crc32.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran::report {
namespace {

constexpr uint16_t kVersionNeeded = 10;  // 1.0: stored members only
constexpr uint16_t kVersionMadeBy = 20;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest a zip can say
constexpr uint16_t kDosTime = 0;

void Put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

uint32_t Fits32(size_t value) {
  if (value > std::numeric_limits<uint32_t>::max())
    throw RunError(Sjis("ブックが 4 GB を超えるため書き込めません"));
  return static_cast<uint32_t>(value);
}

}  // namespace

void StoredZip::Add(std::string_view name, std::string_view contents) {
  Member member{std::string(name), Crc32(contents), Fits32(contents.size()), Fits32(bytes_.size())};
  Put32(bytes_, 0x04034B50);
  Put16(bytes_, kVersionNeeded);
  Put16(bytes_, 0);  // flags
  Put16(bytes_, 0);  // stored
  Put16(bytes_, kDosTime);
  Put16(bytes_, kDosDate);
  Put32(bytes_, member.crc);
  Put32(bytes_, member.size);  // compressed: the same
  Put32(bytes_, member.size);
  Put16(bytes_, Fits32(name.size()));
  Put16(bytes_, 0);  // extra field
  bytes_.append(name);
  bytes_.append(contents);
  members_.push_back(std::move(member));
}

std::string StoredZip::Finish() {
  const uint32_t directoryStart = Fits32(bytes_.size());
  for (const Member& member : members_) {
    Put32(bytes_, 0x02014B50);
    Put16(bytes_, kVersionMadeBy);
    Put16(bytes_, kVersionNeeded);
    Put16(bytes_, 0);
    Put16(bytes_, 0);
    Put16(bytes_, kDosTime);
    Put16(bytes_, kDosDate);
    Put32(bytes_, member.crc);
    Put32(bytes_, member.size);
    Put32(bytes_, member.size);
    Put16(bytes_, Fits32(member.name.size()));
    Put16(bytes_, 0);  // extra field
    Put16(bytes_, 0);  // comment
    Put16(bytes_, 0);  // disk
    Put16(bytes_, 0);  // internal attributes
    Put32(bytes_, 0);  // external attributes
    Put32(bytes_, member.offset);
    bytes_.append(member.name);
  }
  const uint32_t directorySize = Fits32(bytes_.size()) - directoryStart;
  if (members_.size() > 0xFFFF) throw RunError(Sjis("ブックの部品が多すぎます"));
  Put32(bytes_, 0x06054B50);
  Put16(bytes_, 0);
  Put16(bytes_, 0);
  Put16(bytes_, static_cast<uint32_t>(members_.size()));
  Put16(bytes_, static_cast<uint32_t>(members_.size()));
  Put32(bytes_, directorySize);
  Put32(bytes_, directoryStart);
  Put16(bytes_, 0);  // comment
  members_.clear();
  return std::move(bytes_);
}

}  // namespace velmaran::report

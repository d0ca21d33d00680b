/*
 * Writes a zip of stored (uncompressed) members straight into an OutputFile, counting in written_
 * every byte it passes on, so each member's offset is known without seeking. A member is a local
 * header followed by its bytes. It is added whole through Add, or as Begin, any number of Write
 * calls and End. The header holds the CRC and size, so the caller must know them before the first
 * byte. Each Begin keeps a Member record, and Finish builds the central directory and its end
 * record from those records, so Finish comes after the last End.
 */
#include "report/stored_zip.h"

#include <limits>
#include <stdexcept>

#include "report/crc32.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran::report {
namespace {

constexpr uint16_t kVersionNeeded = 10;  // 1.0: stored members only
constexpr uint16_t kVersionMadeBy = 20;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest a zip can say
constexpr uint16_t kDosTime = 0;

// Little-endian, low byte first: 0x0201 gives the bytes 01 02. Put32 writes the low half first in
// the same way.
void Put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The size and offset fields of this zip form are 32 bits, so a larger value stops the write with
// a RunError for the user instead of wrapping.
uint32_t Fits32(uint64_t value) {
  if (value > std::numeric_limits<uint32_t>::max())
    throw toolkit::RunError(toolkit::UserText::FromUtf8("ブックが 4 GB を超えるため書き込めません"));
  return static_cast<uint32_t>(value);
}

}  // namespace

// Every byte of the archive goes through here, so written_ is the offset where the next header or
// member byte will start.
void StoredZip::Put(std::string_view bytes) {
  file_.Write(bytes);
  file_.WriteOutIfFull();
  written_ += bytes.size();
}

void StoredZip::Add(std::string_view name, std::string_view contents) {
  Begin(name, Crc32(contents), contents.size());
  Write(contents);
  End();
}

void StoredZip::Begin(std::string_view name, uint32_t crc, uint64_t size) {
  // The offset is taken before the header is written, because the central directory points at the
  // local header, not at the data.
  Member member{std::string(name), crc, Fits32(size), Fits32(written_)};
  std::string header;
  Put32(header, 0x04034B50);
  Put16(header, kVersionNeeded);
  Put16(header, 0);  // flags
  Put16(header, 0);  // stored
  Put16(header, kDosTime);
  Put16(header, kDosDate);
  Put32(header, member.crc);
  Put32(header, member.size);  // compressed: the same
  Put32(header, member.size);
  Put16(header, Fits32(name.size()));
  Put16(header, 0);  // extra field
  header.append(name);
  Put(header);
  // The expected end is the offset after the header just written plus the announced size; End
  // compares written_ with it.
  memberEnd_ = written_ + size;
  members_.push_back(std::move(member));
}

void StoredZip::Write(std::string_view piece) { Put(piece); }

void StoredZip::End() {
  if (written_ != memberEnd_)
    throw std::logic_error("zip member written in another size than announced: " + members_.back().name);
}

void StoredZip::Finish() {
  const uint32_t directoryStart = Fits32(written_);
  for (const Member& member : members_) {
    std::string entry;
    Put32(entry, 0x02014B50);
    Put16(entry, kVersionMadeBy);
    Put16(entry, kVersionNeeded);
    Put16(entry, 0);
    Put16(entry, 0);
    Put16(entry, kDosTime);
    Put16(entry, kDosDate);
    Put32(entry, member.crc);
    Put32(entry, member.size);
    Put32(entry, member.size);
    Put16(entry, Fits32(member.name.size()));
    Put16(entry, 0);  // extra field
    Put16(entry, 0);  // comment
    Put16(entry, 0);  // disk
    Put16(entry, 0);  // internal attributes
    Put32(entry, 0);  // external attributes
    Put32(entry, member.offset);
    entry.append(member.name);
    Put(entry);
  }
  const uint32_t directorySize = Fits32(written_) - directoryStart;
  // The member counts of the end record are 16-bit fields, so more members than they hold end the
  // write with a RunError.
  if (members_.size() > 0xFFFF)
    throw toolkit::RunError(toolkit::UserText::FromUtf8("ブックの部品が多すぎます"));
  std::string end;
  Put32(end, 0x06054B50);
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, static_cast<uint32_t>(members_.size()));
  Put16(end, static_cast<uint32_t>(members_.size()));
  Put32(end, directorySize);
  Put32(end, directoryStart);
  Put16(end, 0);  // comment
  Put(end);
  members_.clear();
}

}  // namespace velmaran::report

/*
 * Packs each listed finding into a compact byte record and hands back a number that finds it
 * again. Pack writes the fields in a fixed order (item index, severity, a flags byte, line, file,
 * optional parcel key, point name, optional positions, message), and Get must read them in that
 * same order. Records are appended to large chunks, and a Place per number keeps the chunk,
 * offset, size, a live mark and the unpacked details pointer. Remove frees a number for reuse by
 * Add; once dead bytes outgrow both the live bytes and one chunk, Compact copies the live records
 * into new chunks.
 */
#include "check/packed_findings.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "check/check_items.h"

namespace velmaran::check {
namespace {

// Each chunk reserves at least this much, so appends stay within its capacity and records already
// written never move.
constexpr size_t kChunkSize = size_t{1} << 20;

// Bits of the flags byte that say which optional parts follow; Get skips any part whose bit is
// clear.
constexpr uint8_t kHasParcel = 1;
constexpr uint8_t kHasPosition = 2;
constexpr uint8_t kHasFigurePlace = 4;

// Copies the value's bytes as they lie in memory; Reader::Value copies them back the same way.
template <typename T>
void PutValue(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// An 8-byte length and then the bytes, so even an empty text costs 8 bytes.
void PutText(std::string& out, std::string_view text) {
  PutValue(out, static_cast<uint64_t>(text.size()));
  out.append(text);
}

// Reads one record from its start, each call advancing past what it took.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  T Value() {
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  std::string Text() {
    const auto size = static_cast<size_t>(Value<uint64_t>());
    std::string text(bytes_.substr(at_, size));
    at_ += size;
    return text;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// A linear search of kCheckItems, so the code packs into 2 bytes; an unknown code throws.
uint16_t ItemIndexOf(std::string_view code) {
  for (size_t index = 0; index < std::size(kCheckItems); ++index) {
    if (kCheckItems[index].code == code) return static_cast<uint16_t>(index);
  }
  throw std::logic_error("finding of an item code not in kCheckItems: " + std::string(code));
}

// Every field of a Finding is packed: one added there must be added here (and to the test).
static_assert(sizeof(Finding) == 280, "a field of Finding that is not packed");

std::string Pack(const Finding& finding) {
  std::string out;
  PutValue(out, ItemIndexOf(finding.code));
  PutValue(out, static_cast<uint8_t>(finding.severity));
  PutValue(out,
           static_cast<uint8_t>((finding.parcel ? kHasParcel : 0) | (finding.position ? kHasPosition : 0) |
                                (finding.figurePlace ? kHasFigurePlace : 0)));
  // Get reads this back as int64_t.
  PutValue(out, finding.line);
  PutText(out, finding.file);
  if (finding.parcel) {
    PutText(out, finding.parcel->oaza);
    PutText(out, finding.parcel->koaza);
    PutText(out, finding.parcel->lot);
  }
  PutText(out, finding.pointName);
  if (finding.position) {
    PutValue(out, finding.position->x);
    PutValue(out, finding.position->y);
  }
  if (finding.figurePlace) {
    PutValue(out, finding.figurePlace->x);
    PutValue(out, finding.figurePlace->y);
  }
  // Get rebuilds the message from these bytes with FromCp932.
  PutText(out, finding.message.Bytes());
  return out;
}

}  // namespace

// A record that does not fit in the last chunk's spare capacity starts a new chunk. For example,
// with 1,048,000 of 1,048,576 bytes used, a 700-byte record opens a new chunk. A record larger
// than kChunkSize gets a chunk reserved to its own size.
size_t PackedFindings::Add(const Finding& finding) {
  const std::string packed = Pack(finding);
  // Sizes and offsets are kept as 32-bit numbers in Place.
  if (packed.size() > UINT32_MAX) throw std::length_error("finding too large to list");
  if (chunks_.empty() || chunks_.back().size() + packed.size() > chunks_.back().capacity()) {
    chunks_.emplace_back().reserve(std::max(kChunkSize, packed.size()));
  }
  // The details are shared, not packed, so Get returns the same pointer.
  Place place{static_cast<uint32_t>(chunks_.size() - 1), static_cast<uint32_t>(chunks_.back().size()),
              static_cast<uint32_t>(packed.size()), true, finding.details};
  chunks_.back().append(packed);
  liveBytes_ += packed.size();
  // A freed number is handed out again before the list grows.
  if (freePlaces_.empty()) {
    places_.push_back(std::move(place));
    return places_.size() - 1;
  }
  const size_t index = freePlaces_.back();
  freePlaces_.pop_back();
  places_[index] = std::move(place);
  return index;
}

// at() throws for a number never handed out. The live mark is not checked here.
Finding PackedFindings::Get(size_t packed) const {
  const Place& place = places_.at(packed);
  Reader in{std::string_view(chunks_[place.chunk]).substr(place.offset, place.size)};
  Finding finding;
  finding.code = kCheckItems[in.Value<uint16_t>()].code;
  finding.severity = static_cast<Severity>(in.Value<uint8_t>());
  const auto has = in.Value<uint8_t>();
  finding.line = in.Value<int64_t>();
  finding.file = in.Text();
  if ((has & kHasParcel) != 0) {
    ParcelKey key;
    key.oaza = in.Text();
    key.koaza = in.Text();
    key.lot = in.Text();
    finding.parcel = std::move(key);
  }
  finding.pointName = in.Text();
  if ((has & kHasPosition) != 0) {
    MapPoint point;
    point.x = in.Value<int32_t>();
    point.y = in.Value<int32_t>();
    finding.position = point;
  }
  if ((has & kHasFigurePlace) != 0) {
    MapPoint point;
    point.x = in.Value<int32_t>();
    point.y = in.Value<int32_t>();
    finding.figurePlace = point;
  }
  finding.message = toolkit::UserText::FromCp932(in.Text());
  finding.details = place.details;
  return finding;
}

// Compacts once garbage exceeds the live bytes and one chunk, e.g. 1.1 MiB of garbage against 400
// KB live. Resetting details drops this list's share of them at once.
void PackedFindings::Remove(size_t packed) {
  Place& place = places_.at(packed);
  place.live = false;
  place.details.reset();
  liveBytes_ -= place.size;
  garbageBytes_ += place.size;
  freePlaces_.push_back(packed);
  if (garbageBytes_ > liveBytes_ && garbageBytes_ > kChunkSize) Compact();
}

// Copies live records in number order into fresh chunks and rewrites their chunk and offset.
// Numbers stay the same, and dead places keep stale positions until Add overwrites them.
void PackedFindings::Compact() {
  std::vector<std::string> chunks;
  for (Place& place : places_) {
    if (!place.live) continue;
    const std::string_view bytes = std::string_view(chunks_[place.chunk]).substr(place.offset, place.size);
    if (chunks.empty() || chunks.back().size() + bytes.size() > chunks.back().capacity())
      chunks.emplace_back().reserve(std::max(kChunkSize, bytes.size()));
    place.chunk = static_cast<uint32_t>(chunks.size() - 1);
    place.offset = static_cast<uint32_t>(chunks.back().size());
    chunks.back().append(bytes);
  }
  chunks_ = std::move(chunks);
  garbageBytes_ = 0;
}

// Drops every record and number; numbers handed out before no longer refer to anything.
void PackedFindings::Clear() {
  chunks_.clear();
  places_.clear();
  freePlaces_.clear();
  liveBytes_ = 0;
  garbageBytes_ = 0;
}

}  // namespace velmaran::check

// Fills, sorts and searches both registries at the sizes of a large district
// (1,000,000 boundary points, 250,000 parcels) and prints how long each stage
// takes. Names and texts are made beforehand, so only registry work is timed.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "registry/parcel_registry.h"
#include "registry/point_registry.h"

namespace velmaran {
namespace {

// Lap returns the milliseconds since construction or the previous Lap and restarts from now; a Lap
// whose result is dropped keeps the reshuffle or sort of the names out of the next stage.
class Stopwatch {
 public:
  double Lap() {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start_).count();
    start_ = now;
    return ms;
  }

 private:
  // Set at construction, so the first Lap counts from just before the registry is cleared and
  // filled, clearing included.
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Digits of n in full-width form (code page 932: 0x82 0x4F to 0x82 0x58).
std::string FullWidthDigits(int n) {
  std::string digits;
  for (char c : std::to_string(n)) {
    // Each decimal digit becomes two bytes: for n = 12 the text is 0x82 0x50 0x82 0x51.
    digits += '\x82';
    digits += static_cast<char>(0x4F + (c - '0'));
  }
  return digits;
}

// Mostly "P123456"; one in five like "点１２３４５" or "Ｋ１２３" in full width.
std::string PointName(int i) {
  // Cases 3 and 7 give two names in ten in full width; the rest add 100000, so i = 5 yields
  // "P100005". The three forms begin with different bytes and each keeps i's digits, so the names
  // are all distinct.
  switch (i % 10) {
    case 3: return "\x93\x5F" + FullWidthDigits(i);  // 点
    case 7: return "\x82\x6A" + FullWidthDigits(i);  // Ｋ
    default: return "P" + std::to_string(100000 + i);
  }
}

void BenchPoints(std::mt19937& random) {
  constexpr int kPoints = 1000000;
  std::vector<std::string> names;
  names.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) names.push_back(PointName(i));
  // Shuffled so that SortPoints receives the names in no particular order.
  std::shuffle(names.begin(), names.end(), random);
  std::uniform_int_distribution<int32_t> coordinate(-100000000, 100000000);

  registry::PointRegistry points;
  Stopwatch watch;
  points.ClearPoints();
  for (const std::string& name : names) points.AddPoint(name, coordinate(random), coordinate(random));
  const double addMs = watch.Lap();
  points.SortPoints();
  const double sortMs = watch.Lap();
  std::shuffle(names.begin(), names.end(), random);
  // Drops the time of the reshuffle above.
  watch.Lap();
  int64_t hits = 0;
  int64_t checksum = 0;
  // The checksum adds each hit's mapX here and subtracts it in the name-order pass, so it ends at
  // zero whenever both passes find the same entries.
  for (const std::string& name : names) {
    registry::PointEntry entry;
    int32_t index = 0;
    if (points.FindPoint(name, entry, index)) {
      ++hits;
      checksum += entry.mapX;
    }
  }
  const double findMs = watch.Lap();
  // Figures name their vertices by neighbouring points, so real lookups come
  // in runs of nearby names; in name order they reuse the cached search path.
  std::sort(names.begin(), names.end());
  watch.Lap();
  for (const std::string& name : names) {
    registry::PointEntry entry;
    int32_t index = 0;
    if (points.FindPoint(name, entry, index)) checksum -= entry.mapX;
  }
  const double findInOrderMs = watch.Lap();
  std::printf(
      "points  %d: add %.1f ms, sort %.1f ms, find all in random order %.1f ms, in name order %.1f ms "
      "(hits %lld, checksum %lld)\n",
      kPoints, addMs, sortMs, findMs, findInOrderMs, static_cast<long long>(hits),
      static_cast<long long>(checksum));
  std::printf("        capacity %d, pool %d of %d bytes\n", points.Capacity(), points.PoolUsed(),
              points.PoolCapacity());
}

// One parcel's key (oaza, koaza, lot) and the map numbers to attach to it.
struct ParcelInput {
  int32_t oaza;
  int32_t koaza;
  std::string lot;
  std::vector<std::string> mapNumbers;
};

void BenchParcels(std::mt19937& random) {
  constexpr int kParcels = 250000;
  std::vector<ParcelInput> inputs;
  inputs.reserve(kParcels);
  for (int i = 0; i < kParcels; ++i) {
    // For i = 33: oaza 1 + 33 % 30 = 4, koaza (33 / 30) % 100 = 1, lot "1", extended below to
    // "1-2". Since i % 30, (i / 30) % 100 and i / 3000 give back i, every key is distinct.
    ParcelInput input{1 + i % 30, (i / 30) % 100, std::to_string(1 + i / 3000), {}};
    // Three parcels in four get a lot like "1-2"; every fourth keeps the bare number.
    if (i % 4 != 0) input.lot += "-" + std::to_string(1 + i % 3000 / 30);
    // i % 3 gives 0 to 2 map numbers, and multiples of 11 get five more: i = 33 gets 5, built from
    // 33 to 37.
    const int mapCount = i % 3 + (i % 11 == 0 ? 5 : 0);
    for (int m = 0; m < mapCount; ++m)
      input.mapNumbers.push_back("\x82\x61" + FullWidthDigits(i % 500 + m));  // Ｂ
    inputs.push_back(std::move(input));
  }
  std::shuffle(inputs.begin(), inputs.end(), random);
  // Owner code, name in half-width kana, name in kanji, postal code, address.
  const std::string owners[] = {
      "A00012345", "\xD4\xCF\xC0\xDE \xC0\xDB\xB3", "\x8E\x52\x93\x63\x81\x40\x91\xBE\x98\x59", "123-4567",
      "\x93\x8C\x8B\x9E\x93\x73\x90\xE7\x91\xE3\x93\x63\x8B\xE6\x82\x50\x81\x7C\x82\x51"};

  registry::ParcelRegistry parcels;
  Stopwatch watch;
  parcels.ClearParcels();
  for (const ParcelInput& input : inputs) {
    registry::ParcelRecord record;
    record.oazaCode = input.oaza;
    record.koazaCode = input.koaza;
    record.areaMilli = 123456;
    // Each call fills a position and length into the record; every parcel stores the same five
    // texts.
    parcels.StoreOwnerText(owners[0], record.ownerCodePos, record.ownerCodeLen);
    parcels.StoreOwnerText(owners[1], record.ownerKanaPos, record.ownerKanaLen);
    parcels.StoreOwnerText(owners[2], record.ownerNamePos, record.ownerNameLen);
    parcels.StoreOwnerText(owners[3], record.postCodePos, record.postCodeLen);
    parcels.StoreOwnerText(owners[4], record.addressPos, record.addressLen);
    // AddMapNumber attaches to the position AddParcel returns, so numbers can only follow their
    // parcel.
    const int32_t position = parcels.AddParcel(record, input.lot);
    for (const std::string& number : input.mapNumbers) parcels.AddMapNumber(position, number);
  }
  const double addMs = watch.Lap();
  parcels.SortParcels();
  const double sortMs = watch.Lap();
  std::shuffle(inputs.begin(), inputs.end(), random);
  watch.Lap();
  int64_t hits = 0;
  int64_t textBytes = 0;
  for (const ParcelInput& input : inputs) {
    int32_t position = 0;
    registry::ParcelRecord record;
    // A miss is not counted, and its texts and map numbers are skipped.
    if (!parcels.FindParcel(input.oaza, input.koaza, input.lot, position, record)) continue;
    ++hits;
    textBytes +=
        static_cast<int64_t>(parcels.FetchOwnerText(record.ownerCodePos, record.ownerCodeLen).size() +
                             parcels.FetchOwnerText(record.ownerKanaPos, record.ownerKanaLen).size() +
                             parcels.FetchOwnerText(record.ownerNamePos, record.ownerNameLen).size() +
                             parcels.FetchOwnerText(record.postCodePos, record.postCodeLen).size() +
                             parcels.FetchOwnerText(record.addressPos, record.addressLen).size());
    std::string_view number;
    registry::ParcelRegistry::MapNumberCursor cursor;
    // FirstMapNumber and NextMapNumber step one cursor through the parcel's numbers and return
    // false when none is left, so a parcel without numbers never enters the loop.
    for (bool more = parcels.FirstMapNumber(position, cursor, number); more;
         more = parcels.NextMapNumber(position, cursor, number)) {
      textBytes += static_cast<int64_t>(number.size());
    }
  }
  const double findMs = watch.Lap();
  std::printf(
      "parcels %d: add %.1f ms, sort %.1f ms, find all with texts and map numbers %.1f ms (hits %lld, "
      "text bytes %lld)\n",
      kParcels, addMs, sortMs, findMs, static_cast<long long>(hits), static_cast<long long>(textBytes));
  std::printf("        capacity %d, map numbers %d, lot pool %d bytes, owner pool %d bytes\n",
              parcels.Capacity(), parcels.MapNumberTotal(), parcels.LotPoolUsed(), parcels.OwnerPoolUsed());
}

}  // namespace
}  // namespace velmaran

int main() {
  // A fixed seed makes names, coordinates and shuffles repeat on every run; the parcel bench draws
  // after the point bench, so its order depends on both.
  std::mt19937 random(20240601);
  velmaran::BenchPoints(random);
  velmaran::BenchParcels(random);
  return 0;
}

/*
 * Tests the parcel registry, where records are added with a lot number, their owner texts and map
 * numbers go into pools, and SortParcels orders the records by oaza code, koaza code and then
 * lot-number bytes. After sorting, FindParcel bisects for a key, and FirstMapNumber and
 * NextMapNumber walk the map numbers of a sorted position. Positions are 1-based. A record keeps
 * its map numbers through the sort. The helpers read everything back through the public calls
 * only. The last test requires ParcelKeyTable to sort and find keys into exactly the same
 * positions as the registry, duplicates included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/parcel_key_table.h"
#include "registry/parcel_registry.h"
#include "toolkit/cp932.h"

namespace velmaran {
namespace {

// A record whose areaMilli tells the parcels apart.
registry::ParcelRecord Parcel(int32_t oaza, int32_t koaza, int64_t tag) {
  // Only the codes and the tag are set; the other fields keep their defaults.
  registry::ParcelRecord record;
  record.oazaCode = oaza;
  record.koazaCode = koaza;
  record.areaMilli = tag;
  return record;
}

// Every record in current order, as "oaza,koaza,lot:tag".
std::vector<std::string> Listing(const registry::ParcelRegistry& parcels) {
  std::vector<std::string> listing;
  // Positions run from 1 to Count inclusive.
  for (int32_t i = 1; i <= parcels.Count(); ++i) {
    const registry::ParcelRecord& r = parcels.RecordAt(i);
    listing.push_back(std::to_string(r.oazaCode) + "," + std::to_string(r.koazaCode) + "," +
                      std::string(parcels.LotNumberOf(r)) + ":" + std::to_string(r.areaMilli));
  }
  return listing;
}

// The tag of the record found, or -1 on a miss, which must leave the
// caller's variables as they were.
int64_t FoundTag(const registry::ParcelRegistry& parcels, int32_t oaza, int32_t koaza, std::string_view lot,
                 int32_t* foundPosition = nullptr) {
  // Sentinel values that a miss must leave in place, checked below.
  int32_t position = -5;
  registry::ParcelRecord record = Parcel(-6, -7, -8);
  if (parcels.FindParcel(oaza, koaza, lot, position, record)) {
    // The position is reported only when the caller asks for it.
    if (foundPosition != nullptr) *foundPosition = position;
    return record.areaMilli;
  }
  EXPECT_EQ(position, -5);
  EXPECT_EQ(record.oazaCode, -6);
  EXPECT_EQ(record.koazaCode, -7);
  EXPECT_EQ(record.areaMilli, -8);
  return -1;
}

// The map numbers FirstMapNumber and NextMapNumber give for a position, and
// a check that two more calls after the first false keep reporting false.
std::vector<std::string> MapNumbers(const registry::ParcelRegistry& parcels, int32_t position) {
  std::vector<std::string> numbers;
  // A sentinel that shows whether a false return wrote to the number.
  std::string_view number = "untouched";
  registry::ParcelRegistry::MapNumberCursor cursor;
  for (bool more = parcels.FirstMapNumber(position, cursor, number); more;
       more = parcels.NextMapNumber(position, cursor, number)) {
    numbers.emplace_back(number);
    number = "untouched";
  }
  EXPECT_EQ(number, "untouched");
  // The walk must stay ended when called again after it reports false.
  EXPECT_FALSE(parcels.NextMapNumber(position, cursor, number));
  EXPECT_FALSE(parcels.NextMapNumber(position, cursor, number));
  EXPECT_EQ(number, "untouched");
  return numbers;
}

TEST(ParcelRegistryTest, EmptyRegistrySortsAndMissesEveryKey) {
  registry::ParcelRegistry parcels;
  // Sorting an empty registry must be harmless.
  parcels.SortParcels();
  EXPECT_EQ(FoundTag(parcels, 0, 0, ""), -1);
  EXPECT_EQ(FoundTag(parcels, 1, 2, "3"), -1);
  // Positions 1 and 0 are both outside an empty table.
  EXPECT_TRUE(MapNumbers(parcels, 1).empty());
  EXPECT_TRUE(MapNumbers(parcels, 0).empty());
}

TEST(ParcelRegistryTest, SortsByCodesThenLotNumberAsText) {
  registry::ParcelRegistry parcels;
  parcels.AddParcel(Parcel(1, 2, 1), "10");
  parcels.AddParcel(Parcel(1, 2, 2), "9");
  parcels.AddParcel(Parcel(1, 1, 3), "5");
  parcels.AddParcel(Parcel(0, 9, 4), "1");
  parcels.SortParcels();
  // "10" sorts before "9" because lot numbers compare as text: '1' is below '9'.
  EXPECT_EQ(Listing(parcels), (std::vector<std::string>{"0,9,1:4", "1,1,5:3", "1,2,10:1", "1,2,9:2"}));

  int32_t position = 0;
  // Positions are counted in sorted order, not in the order of addition.
  EXPECT_EQ(FoundTag(parcels, 0, 9, "1", &position), 4);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(FoundTag(parcels, 1, 1, "5", &position), 3);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(FoundTag(parcels, 1, 2, "10", &position), 1);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(FoundTag(parcels, 1, 2, "9", &position), 2);
  EXPECT_EQ(position, 4);
  // Every key part must match.
  EXPECT_EQ(FoundTag(parcels, 1, 2, "1"), -1);
  EXPECT_EQ(FoundTag(parcels, 1, 9, "1"), -1);
  EXPECT_EQ(FoundTag(parcels, 0, 1, "5"), -1);
  // A trailing space makes a different key.
  EXPECT_EQ(FoundTag(parcels, 1, 2, "10 "), -1);
  EXPECT_EQ(FoundTag(parcels, 2, 0, ""), -1);
}

TEST(ParcelRegistryTest, CodesCompareSignedAndLotNumbersAsUnsignedBytes) {
  const std::string fullWidthOne = toolkit::Sjis("１");  // lead byte 0x82
  registry::ParcelRegistry parcels;
  parcels.AddParcel(Parcel(0, 0, 1), "1");
  parcels.AddParcel(Parcel(-1, 5, 2), "1");
  parcels.AddParcel(Parcel(INT32_MIN, 0, 3), "1");
  parcels.AddParcel(Parcel(0, -3, 4), "1");
  parcels.AddParcel(Parcel(0, 0, 5), fullWidthOne);
  parcels.AddParcel(Parcel(0, 0, 6), "");
  parcels.AddParcel(Parcel(0, 0, 7), "1-1");
  parcels.AddParcel(Parcel(INT32_MAX, INT32_MAX, 8), "1");
  parcels.SortParcels();
  // INT32_MIN sorts first, so codes compare signed. An empty lot precedes "1", and "1" precedes
  // its extension "1-1". Byte 0x82 sorts after '1' only when bytes compare unsigned; signed, it
  // would come first.
  EXPECT_EQ(Listing(parcels), (std::vector<std::string>{"-2147483648,0,1:3", "-1,5,1:2", "0,-3,1:4", "0,0,:6",
                                                        "0,0,1:1", "0,0,1-1:7", "0,0," + fullWidthOne + ":5",
                                                        "2147483647,2147483647,1:8"}));
  EXPECT_EQ(FoundTag(parcels, INT32_MIN, 0, "1"), 3);
  EXPECT_EQ(FoundTag(parcels, -1, 5, "1"), 2);
  EXPECT_EQ(FoundTag(parcels, 0, -3, "1"), 4);
  EXPECT_EQ(FoundTag(parcels, 0, 0, ""), 6);
  EXPECT_EQ(FoundTag(parcels, 0, 0, fullWidthOne), 5);
  EXPECT_EQ(FoundTag(parcels, INT32_MAX, INT32_MAX, "1"), 8);
}

TEST(ParcelRegistryTest, OrdersLotNumbersThatShareTheirFirstEightBytes) {
  using namespace std::string_literals;
  registry::ParcelRegistry parcels;
  // "1234-567" is exactly eight bytes, so these keys differ only past the eighth byte or in their
  // length.
  parcels.AddParcel(Parcel(5, 5, 1), "1234-5678-10"s);
  parcels.AddParcel(Parcel(5, 5, 2), "1234-567"s);
  parcels.AddParcel(Parcel(5, 5, 3), "1234-5678-9"s);
  // The embedded NUL is a byte of the key, not its end, so this 9-byte lot sorts after the 8-byte
  // "1234-567".
  parcels.AddParcel(Parcel(5, 5, 4), "1234-567\0"s);
  parcels.AddParcel(Parcel(5, 5, 5), "1234-5678"s);
  // A smaller koaza sorts first whatever the lot number.
  parcels.AddParcel(Parcel(5, 4, 6), "1234-5678-9"s);
  parcels.SortParcels();
  EXPECT_EQ(Listing(parcels),
            (std::vector<std::string>{"5,4,1234-5678-9:6", "5,5,1234-567:2", "5,5,1234-567\0:4"s,
                                      "5,5,1234-5678:5", "5,5,1234-5678-10:1", "5,5,1234-5678-9:3"}));
  EXPECT_EQ(FoundTag(parcels, 5, 5, "1234-5678-9"), 3);
  EXPECT_EQ(FoundTag(parcels, 5, 5, "1234-567\0"s), 4);
  EXPECT_EQ(FoundTag(parcels, 5, 5, "1234-567"), 2);
  EXPECT_EQ(FoundTag(parcels, 5, 4, "1234-5678-9"), 6);
  EXPECT_EQ(FoundTag(parcels, 5, 5, "1234-5678-1"), -1);
  // Ten bytes with two NULs match neither stored key.
  EXPECT_EQ(FoundTag(parcels, 5, 5, "1234-567\0\0"s), -1);
}

TEST(ParcelRegistryTest, KeepsEveryFieldAndTheOwnerTexts) {
  registry::ParcelRegistry parcels;
  // The tag is above INT32_MAX, so the area must keep 64 bits.
  registry::ParcelRecord record = Parcel(12, 34, 3000000000123);  // an area above 2,147,483.647 m²
  record.precisionCode = 255;
  record.mappingMethodCode = 2;
  record.parcelStateCode = 3;
  // These two are the ends of a 16-bit range.
  record.surveyYearMonth = -32768;
  record.mappingYearMonth = 32767;
  record.landCategoryCode = 41;
  record.coOwnerFlag = 1;
  record.landUseCode = 5;
  record.ownershipFormCode = 6;
  const std::string owner = toolkit::Sjis("山田　太郎");
  const std::string address(300, 'a');
  // StoreOwnerText appends the text to the owner pool and writes its position and length into the
  // record's fields.
  parcels.StoreOwnerText("A-001", record.ownerCodePos, record.ownerCodeLen);
  parcels.StoreOwnerText("", record.ownerKanaPos, record.ownerKanaLen);
  parcels.StoreOwnerText(owner, record.ownerNamePos, record.ownerNameLen);
  parcels.StoreOwnerText("123-4567", record.postCodePos, record.postCodeLen);
  // The address is 300 bytes, longer than a stored text may be.
  parcels.StoreOwnerText(address, record.addressPos, record.addressLen);
  // The registry keeps the map-number range itself.
  record.mapNumberStart = 99;
  record.mapNumberCount = 99;
  // AddParcel returns the record's position in order of addition.
  EXPECT_EQ(parcels.AddParcel(record, "100-1"), 1);
  parcels.SortParcels();

  int32_t position = 0;
  registry::ParcelRecord found;
  ASSERT_TRUE(parcels.FindParcel(12, 34, "100-1", position, found));
  EXPECT_EQ(position, 1);
  EXPECT_EQ(found.areaMilli, 3000000000123);
  EXPECT_EQ(found.precisionCode, 255);
  EXPECT_EQ(found.mappingMethodCode, 2);
  EXPECT_EQ(found.parcelStateCode, 3);
  EXPECT_EQ(found.surveyYearMonth, -32768);
  EXPECT_EQ(found.mappingYearMonth, 32767);
  EXPECT_EQ(found.landCategoryCode, 41);
  EXPECT_EQ(found.coOwnerFlag, 1);
  EXPECT_EQ(found.landUseCode, 5);
  EXPECT_EQ(found.ownershipFormCode, 6);
  // AddParcel reset the 99 given before, because no map number was added.
  EXPECT_EQ(found.mapNumberCount, 0);
  EXPECT_EQ(parcels.LotNumberOf(found), "100-1");
  EXPECT_EQ(parcels.FetchOwnerText(found.ownerCodePos, found.ownerCodeLen), "A-001");
  EXPECT_EQ(found.ownerKanaLen, 0);
  // "A-001" takes pool bytes 1 to 5, so the pool is 1-based.
  EXPECT_EQ(found.ownerKanaPos, 6);  // an empty text sits where the next one starts
  EXPECT_EQ(parcels.FetchOwnerText(found.ownerKanaPos, found.ownerKanaLen), "");
  EXPECT_EQ(parcels.FetchOwnerText(found.ownerNamePos, found.ownerNameLen), owner);
  EXPECT_EQ(parcels.FetchOwnerText(found.postCodePos, found.postCodeLen), "123-4567");
  // The length is capped at 255 and the rest of the address is dropped.
  EXPECT_EQ(found.addressLen, 255);
  EXPECT_EQ(parcels.FetchOwnerText(found.addressPos, found.addressLen), address.substr(0, 255));
  // Places outside the pool give the empty text.
  EXPECT_EQ(parcels.FetchOwnerText(0, 3), "");
  // One byte more than was stored reaches past the end and gives nothing, not a shortened text.
  EXPECT_EQ(parcels.FetchOwnerText(found.addressPos, 256), "");
  // A negative length gives the empty text.
  EXPECT_EQ(parcels.FetchOwnerText(1, -1), "");
  EXPECT_TRUE(MapNumbers(parcels, 1).empty());
}

TEST(ParcelRegistryTest, KeepsTheFirst255BytesOfALotNumber) {
  std::string lot(300, '7');
  registry::ParcelRegistry parcels;
  parcels.AddParcel(Parcel(1, 1, 1), lot);
  parcels.SortParcels();
  // The lot pool holds only the first 255 of the 300 bytes.
  EXPECT_EQ(parcels.LotPoolUsed(), 255);
  // The lookup key is not cut, so the full 300 bytes miss the stored 255.
  EXPECT_EQ(FoundTag(parcels, 1, 1, lot), -1);
  EXPECT_EQ(FoundTag(parcels, 1, 1, lot.substr(0, 255)), 1);
}

TEST(ParcelRegistryTest, MapNumbersComeBackInOrderAndFollowTheirParcel) {
  registry::ParcelRegistry parcels;
  // Map numbers are added by addition position before sorting; this parcel moves to sorted
  // position 2, between oaza 1 and oaza 3.
  const int32_t second = parcels.AddParcel(Parcel(2, 0, 2), "1");
  parcels.AddMapNumber(second, "B-1");
  parcels.AddMapNumber(second, "B-2");
  // An empty map number still counts as an entry.
  parcels.AddMapNumber(second, "");
  parcels.AddParcel(Parcel(3, 0, 3), "1");  // none
  const int32_t first = parcels.AddParcel(Parcel(1, 0, 1), "1");
  const std::string longNumber =
      "1234567890123456" + toolkit::Sjis("図") + "-89012";  // 25 bytes, 図 at 17-18
  parcels.AddMapNumber(first, longNumber);
  // The total counts map numbers across all parcels.
  EXPECT_EQ(parcels.MapNumberTotal(), 4);
  parcels.SortParcels();

  int32_t position = 0;
  ASSERT_EQ(FoundTag(parcels, 2, 0, "1", &position), 2);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(MapNumbers(parcels, position), (std::vector<std::string>{"B-1", "B-2", ""}));
  EXPECT_EQ(parcels.RecordAt(position).mapNumberCount, 3);
  // Only the first 19 bytes come back, ending after 図 and the hyphen.
  EXPECT_EQ(MapNumbers(parcels, 1), (std::vector<std::string>{longNumber.substr(0, 19)}));
  EXPECT_TRUE(MapNumbers(parcels, 3).empty());
  // Position 4 is past Count, which is 3.
  EXPECT_TRUE(MapNumbers(parcels, 4).empty());  // outside the table

  // Starting over after the walk ended.
  std::string_view number;
  registry::ParcelRegistry::MapNumberCursor cursor;
  // Starting a walk anew works after the earlier walks have ended.
  ASSERT_TRUE(parcels.FirstMapNumber(2, cursor, number));
  EXPECT_EQ(number, "B-1");
  // A false for a position outside the table leaves the walk where it was.
  EXPECT_FALSE(parcels.NextMapNumber(0, cursor, number));
  ASSERT_TRUE(parcels.NextMapNumber(2, cursor, number));
  EXPECT_EQ(number, "B-2");
}

TEST(ParcelRegistryTest, StopsCountingMapNumbersOfOneParcelAt32767) {
  registry::ParcelRegistry parcels;
  const int32_t crowded = parcels.AddParcel(Parcel(1, 0, 1), "1");
  // Adds 32769, so the last two are dropped.
  for (int i = 1; i <= 32769; ++i) parcels.AddMapNumber(crowded, std::to_string(i));
  EXPECT_EQ(parcels.RecordAt(crowded).mapNumberCount, 32767);
  EXPECT_EQ(parcels.MapNumberTotal(), 32767);  // the ones past the limit are not stored
  // Map numbers of the next parcel are still stored after the first parcel reached its limit.
  const int32_t next = parcels.AddParcel(Parcel(2, 0, 2), "1");
  parcels.AddMapNumber(next, "after");
  parcels.SortParcels();

  const std::vector<std::string> numbers = MapNumbers(parcels, 1);
  ASSERT_EQ(numbers.size(), 32767u);
  EXPECT_EQ(numbers.front(), "1");
  EXPECT_EQ(numbers.back(), "32767");
  EXPECT_EQ(MapNumbers(parcels, 2), (std::vector<std::string>{"after"}));
}

TEST(ParcelRegistryTest, GrowsInStepsAndKeepsWhatItHolds) {
  registry::ParcelRegistry parcels;
  // Lot lengths vary with i % 7, so the pool fills unevenly.
  const auto lotOf = [](int i) { return std::to_string(i) + "-" + std::string(i % 7, 'x'); };
  const auto mapNumberOf = [](int i) { return "M" + std::to_string(i); };
  int32_t lotBytes = 0;
  // Parcel i with its map number on every tenth; the 10001st gets the 1001st.
  const auto add = [&](int from, int to) {
    for (int i = from; i <= to; ++i) {
      const int32_t position = parcels.AddParcel(Parcel(i % 13, i % 5, i), lotOf(i));
      // Before sorting, the position returned is the addition count, so parcel i sits at i.
      ASSERT_EQ(position, i);
      lotBytes += static_cast<int32_t>(lotOf(i).size());
      if (i % 10 == 0 || i == 10001) parcels.AddMapNumber(position, mapNumberOf(i));
    }
  };
  add(1, 9999);
  // After 9999 parcels the capacity is 10000, and 999 map numbers fit a capacity of 1000.
  EXPECT_EQ(parcels.Capacity(), 10000);
  EXPECT_EQ(parcels.MapNumberCapacity(), 1000);  // 999 map numbers
  // Parcel 10000 brings both counts to their capacities: 10000 parcels and 1000 map numbers.
  add(10000, 10000);
  // Both grow once the count reaches the capacity.
  EXPECT_EQ(parcels.Capacity(), 20000);
  EXPECT_EQ(parcels.MapNumberCapacity(), 2000);
  add(10001, 10001);
  EXPECT_EQ(parcels.MapNumberTotal(), 1001);
  // The lot pool uses exactly the bytes of all lot numbers.
  EXPECT_EQ(parcels.LotPoolUsed(), lotBytes);
  EXPECT_GT(lotBytes, 5 * 10240);
  // The pool grows in steps of 10240 bytes: 51,300 used bytes would round up to (51300 + 10239) /
  // 10240 = 6 steps, or 61,440 bytes.
  EXPECT_EQ(parcels.LotPoolSize(), (lotBytes + 10239) / 10240 * 10240);
  // Before sorting, records read back in addition order.
  for (int i = 1; i <= 10001; ++i) {
    const registry::ParcelRecord& r = parcels.RecordAt(i);
    ASSERT_EQ(r.areaMilli, i);
    ASSERT_EQ(parcels.LotNumberOf(r), lotOf(i));
  }

  parcels.SortParcels();
  for (int i = 1; i <= 10001; ++i) {
    int32_t position = 0;
    // The sorted position differs from i, and the map numbers are reached through the position
    // found.
    ASSERT_EQ(FoundTag(parcels, i % 13, i % 5, lotOf(i), &position), i);
    const std::vector<std::string> numbers = MapNumbers(parcels, position);
    if (i % 10 == 0 || i == 10001) {
      ASSERT_EQ(numbers, std::vector<std::string>{mapNumberOf(i)}) << "parcel " << i;
    } else {
      ASSERT_TRUE(numbers.empty()) << "parcel " << i;
    }
  }
}

TEST(ParcelRegistryTest, DuplicateKeyLookupFollowsTheHeap) {
  // Traced by hand: the heap sort leaves A(5) A(2) B(3) B(4) B(1); the
  // bisection meets B at position 3 first, and A at position 1 after going
  // left from B(3). The other duplicates are never returned.
  registry::ParcelRegistry parcels;
  // Tags 1 to 5 follow this order of addition.
  const char* lots[] = {"B", "A", "B", "B", "A"};
  for (int i = 0; i < 5; ++i) parcels.AddParcel(Parcel(1, 1, i + 1), lots[i]);
  parcels.SortParcels();
  EXPECT_EQ(Listing(parcels),
            (std::vector<std::string>{"1,1,A:5", "1,1,A:2", "1,1,B:3", "1,1,B:4", "1,1,B:1"}));
  int32_t position = 0;
  // FindParcel returns the first match the bisection meets, not the first match in sorted order.
  EXPECT_EQ(FoundTag(parcels, 1, 1, "B", &position), 3);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(FoundTag(parcels, 1, 1, "A", &position), 5);
  EXPECT_EQ(position, 1);
}

TEST(ParcelRegistryTest, ClearEmptiesAndReleasesEverything) {
  registry::ParcelRegistry parcels;
  registry::ParcelRecord record = Parcel(1, 1, 1);
  parcels.StoreOwnerText("owner", record.ownerNamePos, record.ownerNameLen);
  const int32_t position = parcels.AddParcel(record, "1");
  parcels.AddMapNumber(position, "M1");
  parcels.SortParcels();
  // ClearParcels empties the records and map numbers and sets both pools and all capacities to
  // zero.
  parcels.ClearParcels();
  EXPECT_EQ(parcels.Count(), 0);
  EXPECT_EQ(parcels.Capacity(), 0);
  EXPECT_EQ(parcels.MapNumberTotal(), 0);
  EXPECT_EQ(parcels.MapNumberCapacity(), 0);
  EXPECT_EQ(parcels.LotPoolSize(), 0);
  EXPECT_EQ(parcels.OwnerPoolSize(), 0);
  // Sorting and searching a cleared registry work like on a new one.
  parcels.SortParcels();
  EXPECT_EQ(FoundTag(parcels, 1, 1, "1"), -1);
  EXPECT_TRUE(MapNumbers(parcels, 1).empty());

  // The registry takes records again after clearing.
  parcels.AddParcel(Parcel(1, 1, 2), "1");
  parcels.SortParcels();
  EXPECT_EQ(FoundTag(parcels, 1, 1, "1"), 2);
  EXPECT_TRUE(MapNumbers(parcels, 1).empty());
}

// The check reads the keys alone into a table of its own; a figure must join
// the record the layers join, so the table orders and finds keys exactly as
// the registry does: signed codes, lot numbers as bytes sharing long prefixes
// and cut at 255 bytes, and many keys given several times, over more than one
// growth step.
TEST(ParcelKeyTableTest, FindsTheRecordTheRegistryFindsDuplicatesIncluded) {
  const std::string longLot(300, 'L');
  // Keys that share eight bytes, an empty key, keys beyond 255 bytes and high bytes repeat the
  // registry's hard cases.
  const std::vector<std::string> lots = {"1", "1-1",   "10",          "2",        "12345678-1", "12345678-2",
                                         "",  longLot, longLot + "x", "\x82\xa0", "\xff"};
  const int32_t codes[] = {-3, 0, 7, 2147483647};
  registry::ParcelRegistry parcels;
  registry::ParcelKeyTable keys;
  // A linear congruential generator with a fixed seed makes every run draw the same keys; the
  // shift drops its weakest low bits.
  uint32_t state = 12345;
  const auto next = [&state](uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  };
  // 4 × 4 × 11 = 176 possible keys over 25000 additions, so most keys occur many times.
  for (int i = 1; i <= 25000; ++i) {
    const int32_t oaza = codes[next(4)];
    const int32_t koaza = codes[next(4)];
    const std::string& lot = lots[next(static_cast<uint32_t>(lots.size()))];
    parcels.AddParcel(Parcel(oaza, koaza, i), lot);
    keys.Add(oaza, koaza, lot);
  }
  parcels.SortParcels();
  keys.Sort();
  ASSERT_EQ(keys.Count(), parcels.Count());
  for (int32_t position = 1; position <= keys.Count(); ++position)
    ASSERT_EQ(keys.AdditionAt(position), parcels.AdditionAt(position)) << "position " << position;
  for (const int32_t oaza : codes) {
    for (const int32_t koaza : codes) {
      for (const std::string& lot : lots) {
        // Find returns the sorted position, or 0 on a miss.
        const int32_t found = keys.Find(oaza, koaza, lot);
        EXPECT_EQ(found == 0 ? -1 : keys.AdditionAt(found), FoundTag(parcels, oaza, koaza, lot))
            << oaza << "," << koaza << "," << lot;
      }
    }
  }
  // Oaza 1 is not among the codes drawn, so the key misses.
  EXPECT_EQ(keys.Find(1, 1, "1"), 0);
  keys.Clear();
  EXPECT_EQ(keys.Count(), 0);
  // After Clear, sorting is harmless and every lookup misses.
  keys.Sort();
  EXPECT_EQ(keys.Find(-3, -3, "1"), 0);
}

}  // namespace
}  // namespace velmaran

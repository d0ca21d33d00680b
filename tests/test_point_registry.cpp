/*
 * Checks PointRegistry on its own. AddPoint appends a name with two map coordinates, and
 * SortPoints must run before FindPoint bisects the entries by unsigned byte order and reports a
 * 1-based index. NameOf reads a name back from the shared pool through the entry's position and
 * length. Other cases cover growth in fixed steps, names cut at 255 bytes, duplicate names, and
 * ClearPoints releasing all storage until new points arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/point_registry.h"
#include "toolkit/cp932.h"

namespace velmaran {
namespace {

// Every entry in current order, as "name:mapX".
std::vector<std::string> Listing(const registry::PointRegistry& points) {
  std::vector<std::string> listing;
  // EntryAt is 1-based and runs from 1 to Count.
  for (int32_t i = 1; i <= points.Count(); ++i) {
    const registry::PointEntry& entry = points.EntryAt(i);
    listing.push_back(std::string(points.NameOf(entry)) + ":" + std::to_string(entry.mapX));
  }
  return listing;
}

std::string NumberedName(int i) { return "P" + std::to_string(100000 + i); }

// A miss must leave the caller's variables exactly as they were.
void ExpectMissLeavesOutputs(const registry::PointRegistry& points, std::string_view name) {
  // Distinct nonzero values make any write made on a miss visible.
  registry::PointEntry entry{7, 8, 9, 10};
  int32_t index = 11;
  EXPECT_FALSE(points.FindPoint(name, entry, index)) << "name '" << name << "'";
  EXPECT_EQ(entry.namePos, 7);
  EXPECT_EQ(entry.nameLen, 8);
  EXPECT_EQ(entry.mapX, 9);
  EXPECT_EQ(entry.mapY, 10);
  EXPECT_EQ(index, 11);
}

TEST(PointRegistryTest, EmptyRegistrySortsAndMissesEveryKey) {
  registry::PointRegistry points;
  // Sorting an empty registry allocates nothing, so both capacities stay 0.
  points.SortPoints();
  ExpectMissLeavesOutputs(points, "");
  ExpectMissLeavesOutputs(points, "P1");
  EXPECT_EQ(points.Count(), 0);
  EXPECT_EQ(points.Capacity(), 0);
  EXPECT_EQ(points.PoolCapacity(), 0);
}

TEST(PointRegistryTest, SingleEntryIsFoundByItsExactNameOnly) {
  registry::PointRegistry points;
  points.AddPoint("P12", 1500, -2500);
  points.SortPoints();

  registry::PointEntry entry;
  int32_t index = 0;
  ASSERT_TRUE(points.FindPoint("P12", entry, index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(entry.mapX, 1500);
  EXPECT_EQ(entry.mapY, -2500);
  EXPECT_EQ(points.NameOf(entry), "P12");
  // These are near misses: a prefix, an extension, a blank on either side, a case change, and the
  // empty name.
  for (const char* other : {"P1", "P123", "P12 ", " P12", "p12", ""}) ExpectMissLeavesOutputs(points, other);
}

TEST(PointRegistryTest, SortsNamesAsUnsignedBytesAndFindsEach) {
  // Added out of order; the expected order is byte order: a proper prefix
  // first, digits before letters, upper case before lower case, and the
  // double-byte (full-width) forms, whose lead bytes are 0x82, after them all.
  const std::vector<std::string> sorted = {
      "",
      "1",
      "10",
      "9",
      "A",
      "AB",
      "B",
      "P10",
      "P9",
      "a",
      toolkit::Sjis("１"),
      toolkit::Sjis("Ａ"),
      toolkit::Sjis("ａ"),
      toolkit::Sjis("点１"),
  };
  // addOrder is a permutation of 0 to 13, so each name is added once, and its mapX is its sorted
  // position.
  const std::vector<int> addOrder = {7, 13, 0, 4, 11, 2, 9, 5, 1, 12, 8, 3, 10, 6};
  registry::PointRegistry points;
  for (int i : addOrder) points.AddPoint(sorted[i], i, -i);
  points.SortPoints();

  std::vector<std::string> expected;
  for (size_t i = 0; i < sorted.size(); ++i) expected.push_back(sorted[i] + ":" + std::to_string(i));
  EXPECT_EQ(Listing(points), expected);

  for (size_t i = 0; i < sorted.size(); ++i) {
    registry::PointEntry entry;
    int32_t index = 0;
    ASSERT_TRUE(points.FindPoint(sorted[i], entry, index)) << "name " << i;
    EXPECT_EQ(index, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(entry.mapX, static_cast<int32_t>(i));
    EXPECT_EQ(entry.mapY, -static_cast<int32_t>(i));
  }
  // The empty name takes no pool bytes and sorts first.
  EXPECT_EQ(points.EntryAt(1).nameLen, 0);
  // Between, before and after the stored names.
  for (std::string_view name : {"0", "AA", "P", "b", "\xff", "\x82"}) ExpectMissLeavesOutputs(points, name);
}

// The comparison goes past the eighth byte and counts zero bytes as data, so "ABCDEFG" sorts
// before "ABCDEFG\0", and any name sorts after its proper prefixes.
TEST(PointRegistryTest, OrdersNamesThatShareTheirFirstEightBytes) {
  using namespace std::string_literals;
  // Names alike in their first bytes, with zero bytes that look like the end
  // of a shorter name.
  const std::vector<std::string> sorted = {
      ""s,           "\0"s,        "\0\0"s,      "ABCDEFG"s,          "ABCDEFG\0"s,        "ABCDEFGH"s,
      "ABCDEFGH\0"s, "ABCDEFGHA"s, "ABCDEFGHI"s, "ABCDEFGHIJKLMNOP"s, "ABCDEFGHIJKLMNOQ"s, "ABCDEFGH\xff"s,
  };
  const std::vector<int> addOrder = {9, 4, 11, 0, 7, 2, 10, 5, 1, 8, 3, 6};
  registry::PointRegistry points;
  for (int i : addOrder) points.AddPoint(sorted[i], i, 0);
  points.SortPoints();

  std::vector<std::string> expected;
  for (size_t i = 0; i < sorted.size(); ++i) expected.push_back(sorted[i] + ":" + std::to_string(i));
  EXPECT_EQ(Listing(points), expected);
  for (size_t i = 0; i < sorted.size(); ++i) {
    registry::PointEntry entry;
    int32_t index = 0;
    ASSERT_TRUE(points.FindPoint(sorted[i], entry, index)) << "name " << i;
    EXPECT_EQ(entry.mapX, static_cast<int32_t>(i));
  }
  for (const std::string& name :
       {"\0\0\0"s, "ABCDEFG\0\0"s, "ABCDEFGH\x01"s, "ABCDEFGHIJKLMNO"s, "ABCDEFGHZ"s}) {
    ExpectMissLeavesOutputs(points, name);
  }
}

// Equal names are all kept, and the sort does not preserve their adding order. FindPoint returns
// whichever equal entry the bisection meets first, not the first one added.
TEST(PointRegistryTest, DuplicateNameLookupFollowsTheHeap) {
  // Traced by hand: the heap sort leaves A(5) A(2) B(3) B(4) B(1); the
  // bisection meets B at position 3 first, and A at position 1 after going
  // left from B(3).
  registry::PointRegistry points;
  const char* names[] = {"B", "A", "B", "B", "A"};
  for (int i = 0; i < 5; ++i) points.AddPoint(names[i], i + 1, 0);
  points.SortPoints();
  EXPECT_EQ(Listing(points), (std::vector<std::string>{"A:5", "A:2", "B:3", "B:4", "B:1"}));

  registry::PointEntry entry;
  int32_t index = 0;
  ASSERT_TRUE(points.FindPoint("B", entry, index));
  EXPECT_EQ(entry.mapX, 3);
  EXPECT_EQ(index, 3);
  ASSERT_TRUE(points.FindPoint("A", entry, index));
  EXPECT_EQ(entry.mapX, 5);
  EXPECT_EQ(index, 1);
}

TEST(PointRegistryTest, KeepsTheFirst255BytesOfAName) {
  const std::string exact(255, 'x');
  std::string longName(300, 'y');
  longName[254] = '\x82';  // the cut splits this double-byte character
  longName[255] = '\x60';
  registry::PointRegistry points;
  points.AddPoint(exact, 1, 0);
  points.AddPoint(longName, 2, 0);
  points.SortPoints();
  // Both names are stored as 255 bytes, so 510 pool bytes are used.
  EXPECT_EQ(points.PoolUsed(), 510);

  registry::PointEntry entry;
  int32_t index = 0;
  ASSERT_TRUE(points.FindPoint(exact, entry, index));
  EXPECT_EQ(entry.mapX, 1);
  EXPECT_EQ(entry.nameLen, 255);
  // The full 300-byte name misses because only its first 255 bytes were stored.
  ExpectMissLeavesOutputs(points, longName);
  ASSERT_TRUE(points.FindPoint(std::string_view(longName).substr(0, 255), entry, index));
  EXPECT_EQ(entry.mapX, 2);
  EXPECT_EQ(entry.nameLen, 255);
  EXPECT_EQ(points.NameOf(entry), std::string_view(longName).substr(0, 255));
}

// Each name "P1xxxxx" is 7 bytes. 10000 names use 70000 pool bytes, rounded up to steps of 10240:
// (70000 + 10239) / 10240 = 7 steps, which is 71680.
TEST(PointRegistryTest, GrowsInStepsAndKeepsWhatItHolds) {
  registry::PointRegistry points;
  int32_t poolUsed = 0;
  for (int i = 1; i <= 10000; ++i) {
    points.AddPoint(NumberedName(i), i, -i);
    poolUsed += 7;
  }
  // Entries grow in steps of 10000. 10000 fit exactly, the 10001st raises capacity to 20000, and
  // 25000 entries need 30000.
  EXPECT_EQ(points.Capacity(), 10000);
  // Every name moves through several pool steps: the pool is a whole number
  // of steps, one step being enough for each name.
  EXPECT_EQ(points.PoolUsed(), poolUsed);
  EXPECT_EQ(points.PoolCapacity(), (poolUsed + 10239) / 10240 * 10240);

  points.AddPoint(std::string(255, 'Z'), 10001, 0);
  EXPECT_EQ(points.Capacity(), 20000);
  for (int i = 1; i <= 10000; ++i) {
    const registry::PointEntry& entry = points.EntryAt(i);
    ASSERT_EQ(points.NameOf(entry), NumberedName(i)) << "entry " << i;
    ASSERT_EQ(entry.mapX, i);
    ASSERT_EQ(entry.mapY, -i);
  }
  for (int i = 10002; i <= 25000; ++i) points.AddPoint(NumberedName(i), i, -i);
  EXPECT_EQ(points.Count(), 25000);
  EXPECT_EQ(points.Capacity(), 30000);

  points.SortPoints();
  for (int i = 1; i <= 25000; ++i) {
    if (i == 10001) continue;
    registry::PointEntry entry;
    int32_t index = 0;
    ASSERT_TRUE(points.FindPoint(NumberedName(i), entry, index)) << "point " << i;
    ASSERT_EQ(entry.mapX, i);
    // The 255-byte Z name sorts after every "P" name, so each point added after it sits one index
    // lower.
    ASSERT_EQ(index, i < 10001 ? i : i - 1);  // the Z name sorts last
  }
}

TEST(PointRegistryTest, ClearEmptiesAndReleasesUntilRefilled) {
  registry::PointRegistry points;
  for (int i = 1; i <= 12000; ++i) points.AddPoint(NumberedName(i), i, 0);
  points.SortPoints();
  points.ClearPoints();
  EXPECT_EQ(points.Count(), 0);
  EXPECT_EQ(points.Capacity(), 0);
  EXPECT_EQ(points.PoolUsed(), 0);
  EXPECT_EQ(points.PoolCapacity(), 0);
  ExpectMissLeavesOutputs(points, NumberedName(1));
  points.SortPoints();
  ExpectMissLeavesOutputs(points, NumberedName(1));

  points.AddPoint("Q1", 42, 0);
  points.SortPoints();
  registry::PointEntry entry;
  int32_t index = 0;
  ASSERT_TRUE(points.FindPoint("Q1", entry, index));
  EXPECT_EQ(entry.mapX, 42);
  // namePos is 1-based into the pool, and after ClearPoints the first name lands at 1 again.
  EXPECT_EQ(entry.namePos, 1);  // the pool starts over
  ExpectMissLeavesOutputs(points, NumberedName(1));
}

}  // namespace
}  // namespace velmaran

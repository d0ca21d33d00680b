// The check's listed findings packed into bytes while it runs: each comes back
// as it went in, whatever it holds, after others were removed and the bytes
// compacted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "check/check_items.h"
#include "check/packed_findings.h"

namespace velmaran::check {
namespace {

Finding Numbered(size_t i) {
  Finding finding;
  finding.code = i % 2 == 0 ? "bad-value" : "overlap";
  finding.severity = i % 3 == 0 ? Severity::Info : Severity::Warning;
  finding.file = i % 5 == 0 ? "" : "D.pol";
  // The factor pushes lines past 32 bits: i = 59999 gives about 6.0e10.
  finding.line = static_cast<int64_t>(i) * 1000003;
  if (i % 4 != 0) finding.parcel = ParcelKey{"1", i % 8 == 1 ? "" : "22", "lot-" + std::to_string(i)};
  if (i % 6 != 0) finding.position = MapPoint{-static_cast<int32_t>(i), INT32_MAX - static_cast<int32_t>(i)};
  if (i % 4 == 1) finding.figurePlace = MapPoint{static_cast<int32_t>(i) * 7, -static_cast<int32_t>(i) * 11};
  finding.pointName = i % 7 == 0 ? "" : "P" + std::to_string(i);
  // The message length grows with i % 50, so packed entries differ in size.
  finding.message = toolkit::UserText::FromCp932(std::string(i % 50, '\x81') + std::to_string(i));
  if (i % 9 == 0) {
    auto details = std::make_shared<FindingDetails>();
    details->oazaName = "oaza " + std::to_string(i);
    // Details are compared by pointer in ExpectSame, so the same shared object must come back.
    finding.details = details;
  }
  return finding;
}

// Compares field by field, but only reads an optional's contents after asserting that both sides
// agree on whether it is present.
void ExpectSame(const Finding& got, const Finding& want) {
  EXPECT_EQ(got.code, want.code);
  // Get must return a view into the check item table's entry, so comparing the data pointers
  // proves the code text is not a copy.
  EXPECT_EQ(got.code.data(), FindCheckItem(want.code)->code.data()) << "the item table's own text";
  EXPECT_EQ(got.severity, want.severity);
  EXPECT_EQ(got.file, want.file);
  EXPECT_EQ(got.line, want.line);
  ASSERT_EQ(got.parcel.has_value(), want.parcel.has_value());
  if (want.parcel) {
    EXPECT_EQ(got.parcel->oaza, want.parcel->oaza);
    EXPECT_EQ(got.parcel->koaza, want.parcel->koaza);
    EXPECT_EQ(got.parcel->lot, want.parcel->lot);
  }
  ASSERT_EQ(got.position.has_value(), want.position.has_value());
  if (want.position) {
    EXPECT_EQ(got.position->x, want.position->x);
    EXPECT_EQ(got.position->y, want.position->y);
  }
  ASSERT_EQ(got.figurePlace.has_value(), want.figurePlace.has_value());
  if (want.figurePlace) {
    EXPECT_EQ(got.figurePlace->x, want.figurePlace->x);
    EXPECT_EQ(got.figurePlace->y, want.figurePlace->y);
  }
  EXPECT_EQ(got.pointName, want.pointName);
  EXPECT_EQ(got.message, want.message);
  EXPECT_EQ(got.details, want.details);
}

TEST(PackedFindings, EachComesBackAsItWentInAfterOthersWereRemovedAndTheBytesCompacted) {
  PackedFindings packed;
  std::vector<Finding> findings;
  std::vector<size_t> numbers;
  // More than a block of bytes, most of it removed again: the garbage outgrows what is kept.
  for (size_t i = 0; i < 60000; ++i) {
    findings.push_back(Numbered(i));
    // Add returns the number that Get and Remove take later.
    numbers.push_back(packed.Add(findings.back()));
  }
  for (size_t i = 0; i < findings.size(); ++i) {
    // Removes nine of every ten, keeping only i % 10 == 0.
    if (i % 10 != 0) packed.Remove(numbers[i]);
  }
  // A message larger than a block, and places taken again.
  Finding large = Numbered(3);
  // 3 << 20 is 3,145,728 bytes.
  large.message = toolkit::UserText::FromCp932(std::string(3 << 20, 'm'));
  const size_t largeNumber = packed.Add(large);
  // Re-adds at i = 1, 11, …, 991 with contents numbered from i + 100000, so a stale number could
  // not pass by accident.
  for (size_t i = 1; i < 1000; i += 10) {
    findings[i] = Numbered(i + 100000);
    numbers[i] = packed.Add(findings[i]);
  }
  for (size_t i = 0; i < findings.size(); ++i) {
    // Checks the survivors of the removal and the hundred re-added findings.
    if (i % 10 == 0 || (i % 10 == 1 && i < 1000)) {
      SCOPED_TRACE(i);
      ExpectSame(packed.Get(numbers[i]), findings[i]);
    }
  }
  ExpectSame(packed.Get(largeNumber), large);
}

}  // namespace
}  // namespace velmaran::check

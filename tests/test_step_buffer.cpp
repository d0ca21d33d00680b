/*
 * Tests registry::StepBuffer: growth keeps earlier records and hands out zeroed new ones, records
 * dropped by shrinking come back zero, moves carry the records over, and in an address-sanitizer
 * build a read past the size is reported.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "registry/step_buffer.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with __SANITIZE_ADDRESS__, Clang through __has_feature; the death
// test below runs only when one of them does.
#define VELMARAN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMARAN_TEST_ASAN 1
#endif
#endif

namespace velmaran {
namespace {

// Sixteen bytes, so a 2 MB huge page holds 131,072 records; tag[11] shows that zeroing reaches
// each record's last byte.
struct Record {
  int32_t value;
  char tag[12];
};

TEST(StepBufferTest, GrowingKeepsTheRecordsAndEveryNewOneIsZero) {
  registry::StepBuffer<Record> buffer;
  // Across several remappings, and past a huge page (2 MB / 16 bytes).
  for (size_t size = 1; size <= 300'000; size += 7'001) {
    const size_t before = buffer.Size();
    buffer.Resize(size);
    ASSERT_EQ(buffer.Size(), size);
    // Each record holds the index written when it first appeared, so a remap that loses or shifts
    // data fails here.
    for (size_t i = 0; i < before; ++i) ASSERT_EQ(buffer[i].value, static_cast<int32_t>(i)) << i;
    for (size_t i = before; i < size; ++i) {
      ASSERT_EQ(buffer[i].value, 0) << i;
      ASSERT_EQ(buffer[i].tag[11], 0) << i;
      buffer[i].value = static_cast<int32_t>(i);
      buffer[i].tag[11] = 'x';
    }
  }
}

TEST(StepBufferTest, RecordsGivenUpAndAskedForAgainAreZero) {
  registry::StepBuffer<Record> buffer;
  buffer.Resize(100);
  for (size_t i = 0; i < 100; ++i) buffer[i].value = 7;
  // Records 10 to 59 held 7 before this shrink and must read zero once the buffer grows back to
  // 60.
  buffer.Resize(10);
  buffer.Resize(60);
  EXPECT_EQ(buffer[9].value, 7);
  for (size_t i = 10; i < 60; ++i) ASSERT_EQ(buffer[i].value, 0) << i;
  // Beyond the highest size used before, and after being emptied.
  buffer.Resize(200);
  for (size_t i = 60; i < 200; ++i) ASSERT_EQ(buffer[i].value, 0) << i;
  // Emptying gives up the storage: Data is null afterwards, and the next Resize must start again
  // from zeroed records.
  buffer.Resize(0);
  EXPECT_EQ(buffer.Data(), nullptr);
  buffer.Resize(5);
  for (size_t i = 0; i < 5; ++i) ASSERT_EQ(buffer[i].value, 0) << i;
}

TEST(StepBufferTest, MovingHandsOverTheRecords) {
  registry::StepBuffer<Record> first;
  first.Resize(3);
  first[2].value = 42;
  registry::StepBuffer<Record> second(std::move(first));
  EXPECT_EQ(second.Size(), 3u);
  EXPECT_EQ(second[2].value, 42);
  registry::StepBuffer<Record> third;
  third.Resize(1);
  third = std::move(second);
  EXPECT_EQ(third[2].value, 42);
}

TEST(StepBufferDeathTest, TheSanitizerReportsAReadPastTheEnd) {
#ifdef VELMARAN_TEST_ASAN
  registry::StepBuffer<Record> buffer;
  buffer.Resize(10);
  // Growing to 20 and then shrinking to 15 leaves record 15 inside memory that was once in use, so
  // only the poisoning done by the shrink can make the read fail; the volatile sink keeps both
  // reads from being dropped.
  buffer.Resize(20);
  buffer.Resize(15);
  volatile int32_t sink = buffer[14].value;
  (void)sink;
  EXPECT_DEATH(sink = buffer[15].value, "use-after-poison");
#else
  GTEST_SKIP() << "only an address-sanitizer build can see a read past the end of a table";
#endif
}

}  // namespace
}  // namespace velmaran

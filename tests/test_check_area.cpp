// The registered area against the area of a figure: the 地積 field read as
// the exact decimal it is, the figure's area from integer thousandths, and the
// registration rule that cuts it to hundredths or whole square metres.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "check/registered_area.h"

namespace velmaran::check {
namespace {

TEST(RegisteredAreaTest, ReadsTheDecimalExactly) {
  struct Case {
    const char* field;
    int64_t micro;  // millionths of a square metre
    bool exact;
  };
  const Case cases[] = {
      {"123.45", 123'450'000, true},    {" 3029 ", 3'029'000'000, true}, {"12.50", 12'500'000, true},
      {"0.1", 100'000, true},  // 0.1 has no exact double; here it is exact
      {"+.5", 500'000, true},           {"5.", 5'000'000, true},         {"1e3", 1'000'000'000, true},
      {"1.5E-2", 15'000, true},         {"0.000001", 1, true},           {"0.0000010000", 1, true},
      {"0.0000001", 0, false},          {"3.1415926", 3'141'592, false}, {"-5", -5'000'000, true},
      {"000042.000", 42'000'000, true},
  };
  for (const Case& c : cases) {
    const std::optional<RegisteredArea> area = ReadRegisteredArea(c.field);
    ASSERT_TRUE(area.has_value()) << c.field;
    EXPECT_EQ(static_cast<int64_t>(area->micro), c.micro) << c.field;
    EXPECT_EQ(area->exact, c.exact) << c.field;
  }
  for (const char* noArea :
       {"", " ", "abc", "1.2.3", "1e", "e5", ".", "-", "1 2", "１２", "99999999999999999999999999"}) {
    EXPECT_FALSE(ReadRegisteredArea(noArea).has_value()) << noArea;
  }
}

TEST(RegisteredAreaTest, TwiceTheAreaIsSignedByOrientationAndExactForLargeCoordinates) {
  const std::vector<MapPoint> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  EXPECT_EQ(static_cast<int64_t>(TwiceSignedArea(square)), 2'000'000);
  const std::vector<MapPoint> clockwise = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  EXPECT_EQ(static_cast<int64_t>(TwiceSignedArea(clockwise)), -2'000'000);
  // A triangle of half a square millimetre: twice its area is 1.
  const std::vector<MapPoint> tiny = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_EQ(static_cast<int64_t>(TwiceSignedArea(tiny)), 1);
  // Corners near the ends of the 32-bit range: 4e9 by 4e9 thousandths, past 64 bits when doubled.
  const std::vector<MapPoint> huge = {{-2'000'000'000, -2'000'000'000},
                                      {2'000'000'000, -2'000'000'000},
                                      {2'000'000'000, 2'000'000'000},
                                      {-2'000'000'000, 2'000'000'000}};
  EXPECT_TRUE(TwiceSignedArea(huge) == static_cast<Wide>(32'000'000'000'000'000) * 1000);
}

TEST(RegisteredAreaTest, CutsAsLandRegistrationDoes) {
  constexpr int32_t kRiceField = 1;
  constexpr int32_t kBuildingLand = 3;
  constexpr int32_t kMineralSpring = 5;
  struct Case {
    int64_t squareMillimetres2;  // twice the area
    int32_t landCategory;
    int64_t micro;
    bool hundredths;
  };
  const Case cases[] = {
      // 宅地 to hundredths: right on a step stays, a millionth below it drops a hundredth.
      {2 * 123'450'000, kBuildingLand, 123'450'000, true},
      {2 * 123'449'999, kBuildingLand, 123'440'000, true},
      {2 * 123'459'999, kBuildingLand, 123'450'000, true},
      // Half a square millimetre more than a step, and the figure turned clockwise.
      {2 * 20'000'000 + 1, kBuildingLand, 20'000'000, true},
      {-2 * 123'450'000, kBuildingLand, 123'450'000, true},
      // 鉱泉地 likewise.
      {2 * 50'505'050, kMineralSpring, 50'500'000, true},
      // Other land to whole square metres.
      {2 * 123'999'999, kRiceField, 123'000'000, false},
      {2 * 124'000'000, kRiceField, 124'000'000, false},
      {-2 * 124'000'001, kRiceField, 124'000'000, false},
      // At most 10 ㎡ to hundredths whatever the land; just above, whole square metres.
      {2 * 10'000'000, kRiceField, 10'000'000, true},
      {2 * 9'999'999, kRiceField, 9'990'000, true},
      {2 * 10'000'000 + 1, kRiceField, 10'000'000, false},
      {2 * 10'999'999, kRiceField, 10'000'000, false},
      {2 * 123, kRiceField, 0, true},
      {0, kRiceField, 0, true},
  };
  for (const Case& c : cases) {
    const RegistrationArea area = AreaAsRegistered(c.squareMillimetres2, c.landCategory);
    EXPECT_EQ(static_cast<int64_t>(area.micro), c.micro)
        << c.squareMillimetres2 << " category " << c.landCategory;
    EXPECT_EQ(area.hundredths, c.hundredths) << c.squareMillimetres2 << " category " << c.landCategory;
  }
}

}  // namespace
}  // namespace velmaran::check

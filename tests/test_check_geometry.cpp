// The exact ring tests the check settles most figures with, against shapes
// drawn by hand and against Boost.Geometry's own verdict on many random rings
// of a small grid, where shared points, touching edges and collinear runs
// are the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <random>
#include <vector>

#include "check/boost_shapes.h"
#include "check/exact_geometry.h"
#include "check/parcel_network.h"
#include "check/registered_area.h"
#include "test_support/comb_ring.h"

namespace velmaran::check {
namespace {

using Ring = std::vector<MapPoint>;

// A ring with its run boxes and orientation, as the check views a figure.
class View {
 public:
  View(const View&) = delete;  // the view points into the ring and boxes it holds
  View& operator=(const View&) = delete;
  explicit View(Ring ring) : ring_(std::move(ring)) {
    AppendRunBoxes(std::span<const MapPoint>(ring_), runs_);
    view_.points = ring_;
    view_.runs = runs_;
    view_.envelope = BoxOf(ring_);
    view_.counterClockwise = TwiceSignedArea(ring_) >= 0;
  }
  const RingView& operator*() const { return view_; }
  const Ring& Points() const { return ring_; }

 private:
  Ring ring_;
  std::vector<Box> runs_;
  RingView view_;
};

Ring Scaled(Ring ring, int32_t factor) {
  for (MapPoint& p : ring) p = {p.x * factor, p.y * factor};
  return ring;
}

Ring Reversed(Ring ring) {
  std::reverse(ring.begin(), ring.end());
  return ring;
}

Ring Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Ring Comb(int teeth, bool lying) {
  Ring ring;
  for (const testing::CombCorner& p : testing::CombRing(teeth, lying))
    ring.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
  return ring;
}

Ring Joined(Ring a, const Ring& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string PlaceText(const std::optional<MapPoint>& p) {
  return p ? std::to_string(p->x) + "," + std::to_string(p->y) : "none";
}

TEST(ExactGeometryTest, TellsSimpleRingsFromRingsThatCrossOrTouchThemselves) {
  struct Case {
    const char* what;
    Ring ring;
    bool simple;
  };
  const Case cases[] = {
      {"square", Rectangle(0, 0, 4, 4), true},
      {"square with a point on an edge", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, true},
      {"L shape", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, true},
      {"bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, false},
      {"touching itself at a vertex", {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}, false},
      {"a vertex on a far edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, false},
      {"spike", {{0, 0}, {4, 0}, {4, 4}, {4, 6}, {4, 4}, {0, 4}}, false},
      {"spike at the first point", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 6}}, false},
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCertainlySimple(*View(c.ring)), c.simple) << c.what;
    EXPECT_EQ(IsCertainlySimple(*View(Reversed(c.ring))), c.simple) << c.what << ", clockwise";
  }
}

TEST(ExactGeometryTest, ALongRingIsWalkedRunByRun) {
  // A comb of 200 teeth: long, simple, with runs whose boxes meet.
  Ring comb;
  for (int32_t tooth = 0; tooth < 200; ++tooth) {
    comb.push_back({tooth * 4, 0});
    comb.push_back({tooth * 4, 10});
    comb.push_back({tooth * 4 + 2, 10});
    comb.push_back({tooth * 4 + 2, 0});
  }
  comb.push_back({800, 0});
  comb.push_back({800, -5});
  comb.push_back({0, -5});
  EXPECT_TRUE(IsCertainlySimple(*View(comb)));
  // One tooth bent onto its neighbour.
  comb[401] = {202, 10};
  EXPECT_FALSE(IsCertainlySimple(*View(comb)));
}

TEST(ExactGeometryTest, TellsNeighboursFromOverlappingRings) {
  struct Case {
    const char* what;
    Ring a;
    Ring b;
    bool apart;
  };
  const Case cases[] = {
      {"side by side", Rectangle(0, 0, 4, 4), Rectangle(4, 0, 8, 4), true},
      {"sharing part of an edge", Rectangle(0, 0, 4, 4), Rectangle(4, 2, 8, 6), true},
      {"a neighbour's point inside the shared edge",
       Rectangle(0, 0, 4, 4),
       {{4, 0}, {8, 0}, {8, 4}, {4, 4}, {4, 2}},
       true},
      {"touching at a corner", Rectangle(0, 0, 4, 4), Rectangle(4, 4, 8, 8), true},
      {"far apart", Rectangle(0, 0, 4, 4), Rectangle(10, 10, 14, 14), true},
      {"in the notch of an L", {{0, 0}, {8, 0}, {8, 4}, {4, 4}, {4, 8}, {0, 8}}, Rectangle(4, 4, 8, 8), true},
      {"the same square", Rectangle(0, 0, 4, 4), Rectangle(0, 0, 4, 4), false},
      {"shifted along a common line", Rectangle(0, 0, 4, 2), Rectangle(2, 0, 6, 2), false},
      {"crossing", Rectangle(0, 0, 4, 4), Rectangle(2, -2, 6, 2), false},
      {"one inside the other", Rectangle(0, 0, 8, 8), Rectangle(2, 2, 4, 4), false},
      {"inside, touching the boundary", Rectangle(0, 0, 8, 8), Rectangle(0, 2, 4, 4), false},
      {"a corner poking in", Rectangle(0, 0, 4, 4), {{3, 3}, {8, 4}, {4, 8}}, false},
      {"in the notch of an L, one step too far",
       {{0, 0}, {8, 0}, {8, 4}, {4, 4}, {4, 8}, {0, 8}},
       Rectangle(3, 4, 8, 8),
       false},
  };
  for (const Case& c : cases) {
    for (const bool reverseA : {false, true}) {
      for (const bool reverseB : {false, true}) {
        const View a(reverseA ? Reversed(c.a) : c.a);
        const View b(reverseB ? Reversed(c.b) : c.b);
        EXPECT_EQ(InteriorsCertainlyApart(*a, *b), c.apart) << c.what << " " << reverseA << reverseB;
        EXPECT_EQ(InteriorsCertainlyApart(*b, *a), c.apart) << c.what << " swapped";
      }
    }
  }
}

TEST(ExactGeometryTest, ACellOnALongStripSharesItsPointsWithoutOverlap) {
  // A road strip of 300 vertices along a wavy front line, and cells on it
  // whose front corners are the strip's own points.
  Ring strip;
  for (int32_t i = 0; i <= 150; ++i) strip.push_back({i * 10, 20 + (i % 3)});
  for (int32_t i = 150; i >= 0; --i) strip.push_back({i * 10, 0});
  const View road(strip);
  for (int32_t cell = 0; cell < 149; cell += 7) {
    const MapPoint left = strip[static_cast<size_t>(cell)];
    const MapPoint right = strip[static_cast<size_t>(cell + 2)];
    const Ring on = {left, strip[static_cast<size_t>(cell + 1)], right, {right.x, 60}, {left.x, 60}};
    EXPECT_TRUE(InteriorsCertainlyApart(*road, *View(on))) << cell;
    EXPECT_TRUE(InteriorsCertainlyApart(*View(on), *road)) << cell;
    const Ring into = {{left.x, 15}, {right.x, 15}, {right.x, 60}, {left.x, 60}};
    EXPECT_FALSE(InteriorsCertainlyApart(*road, *View(into))) << cell;
  }
}

TEST(ExactGeometryTest, CountsCrossingsUpToTheBoundAndNamesTheFirst) {
  struct Case {
    const char* what;
    Ring a;
    Ring b;
    PairVerdict verdict;
    size_t crossings;
    const char* first;  // "x,y", rounded to thousandths
  };
  const Case cases[] = {
      {"side by side", Rectangle(0, 0, 4, 4), Rectangle(4, 0, 8, 4), PairVerdict::Apart, 0, "none"},
      {"one inside the other", Rectangle(0, 0, 8, 8), Rectangle(2, 2, 4, 4), PairVerdict::MayOverlap, 0,
       "none"},
      {"crossing twice", Rectangle(0, 0, 4, 4), Rectangle(2, -2, 6, 2), PairVerdict::MayOverlap, 2, "2,0"},
      {"crossing between thousandths",
       {{0, 0}, {3, 1}, {0, 2}},
       {{0, 1}, {3, 0}, {3, 2}},
       PairVerdict::MayOverlap,
       2,
       "2,1"},
      {"combs of 10 teeth", Comb(10, false), Comb(10, true), PairVerdict::MayOverlap, 19 * 20 + 2,
       "2000,500"},
      {"combs of 32 teeth, still measured", Comb(32, false), Comb(32, true), PairVerdict::MayOverlap,
       63 * 64 + 2, "2000,500"},
      {"combs of 33 teeth, past the bound", Comb(33, false), Comb(33, true), PairVerdict::Overlap,
       kMostCrossings + 1, "2000,500"},
      {"combs of 299 teeth", Comb(299, false), Comb(299, true), PairVerdict::Overlap, kMostCrossings + 1,
       "2000,500"},
  };
  for (const Case& c : cases) {
    const View a(c.a);
    const View b(c.b);
    WorkBudget budget(JudgementWork(c.a.size() + c.b.size()));
    const PairLook look = LookAtPair(*a, *b, budget);
    EXPECT_EQ(look.verdict, c.verdict) << c.what;
    EXPECT_EQ(look.crossings.count, c.crossings) << c.what;
    EXPECT_EQ(PlaceText(look.crossings.first), c.first) << c.what;
    EXPECT_FALSE(look.crossings.unfinished) << c.what;
  }
}

TEST(ExactGeometryTest, WorkThatRunsOutLeavesAPairOrARingUnjudged) {
  // Without a crossing found the pair may be apart or not; with one, it overlaps.
  const View a(Rectangle(0, 0, 8, 8));
  const View b(Rectangle(2, 2, 4, 4));
  WorkBudget none(0);
  EXPECT_EQ(LookAtPair(*a, *b, none).verdict, PairVerdict::Unjudged);
  const View upright(Comb(299, false));
  const View lying(Comb(299, true));
  WorkBudget little(2'000);  // enough for the first runs of edges, which cross
  const PairLook cut = LookAtPair(*upright, *lying, little);
  EXPECT_TRUE(cut.crossings.unfinished);
  EXPECT_EQ(cut.verdict, PairVerdict::Overlap);

  // The two combs as one ring touch and cross themselves past the bound;
  // the first contact found is given.
  const View ring(Joined(Comb(299, false), Comb(299, true)));
  WorkBudget budget(JudgementWork(ring.Points().size()));
  const Crossings contacts = CountSelfContacts(*ring, budget);
  EXPECT_TRUE(contacts.PastLimit(kMostCrossings));
  EXPECT_FALSE(contacts.unfinished);
  EXPECT_TRUE(contacts.first.has_value());
  WorkBudget spent(0);
  EXPECT_TRUE(CountSelfContacts(*ring, spent).unfinished);
  EXPECT_FALSE(IsCertainlySimple(*ring));
}

// Random rings on a 5 by 5 grid: many share points and run along each other.
Ring RandomRing(std::mt19937& random) {
  std::uniform_int_distribution<int32_t> coordinate(0, 4);
  std::uniform_int_distribution<int> size(3, 6);
  Ring ring(static_cast<size_t>(size(random)));
  for (MapPoint& p : ring) p = {coordinate(random), coordinate(random)};
  // No point repeated next to itself, as the check keeps rings.
  Ring kept;
  for (const MapPoint& p : ring) {
    if (kept.empty() || kept.back().x != p.x || kept.back().y != p.y) kept.push_back(p);
  }
  while (kept.size() > 1 && kept.back().x == kept.front().x && kept.back().y == kept.front().y)
    kept.pop_back();
  return kept;
}

// Every pair of rings is measured by Boost: under the sanitizers fewer rings
// keep the test to a minute.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSimpleRings = 150;
#else
constexpr int kSimpleRings = 400;
#endif

TEST(ExactGeometryTest, AgreesWithBoostOnRandomRings) {
  std::mt19937 random(20240607);
  int simpleRings = 0;
  int tried = 0;
  std::deque<View> simple;
  while (simpleRings < kSimpleRings) {
    // Thousandths of a metre: a grid of 10 m.
    Ring ring = Scaled(RandomRing(random), 10'000);
    if (ring.size() < 3 || TwiceSignedArea(ring) == 0) continue;
    ++tried;
    const View& view = simple.emplace_back(ring);
    const bool boostValid = !FindSelfIntersection(ring, (*view).counterClockwise).has_value();
    ASSERT_EQ(IsCertainlySimple(*view), boostValid) << "ring " << tried;
    if (boostValid) {
      ++simpleRings;
    } else {
      simple.pop_back();
    }
  }
  int overlapping = 0;
  for (size_t i = 0; i < simple.size(); ++i) {
    for (size_t j = i; j < simple.size(); ++j) {
      const RingView& a = *simple[i];
      const RingView& b = *simple[j];
      const std::optional<CommonArea> common =
          MeasureCommonArea(a.points, a.counterClockwise, b.points, b.counterClockwise);
      // Rings of a 10 m grid overlap by far more than a square millimetre, or not at all.
      const bool overlap = common && common->squareMillimetres > 1;
      overlapping += overlap;
      ASSERT_EQ(InteriorsCertainlyApart(a, b), !overlap) << "rings " << i << " and " << j;
    }
  }
  // The grid is small: both answers come up often.
  const size_t pairs = simple.size() * (simple.size() + 1) / 2;
  EXPECT_GT(static_cast<size_t>(overlapping), pairs / 8);
  EXPECT_LT(static_cast<size_t>(overlapping), pairs * 7 / 8);
}

// A network with faults of each kind along its width (thousandths of a
// metre): in each of `blocks` blocks, 60 m apart, four squares around a
// corner pulled 30 cm in (a gap), a square whose vertex lies 1 mm off its
// neighbour's edge, a square with a 5 mm edge; then a column of squares on
// one easting, apart from each other.
std::vector<Ring> FaultyNetwork(int32_t blocks, int32_t east, int32_t north) {
  std::vector<Ring> rings;
  for (int32_t block = 0; block < blocks; ++block) {
    const int32_t x = block * 60'000;
    rings.push_back(Rectangle(x, 0, x + 10'000, 10'000));
    rings.push_back(Rectangle(x + 10'000, 0, x + 20'000, 10'000));
    rings.push_back(Rectangle(x, 10'000, x + 10'000, 20'000));
    rings.push_back({{x + 10'300, 10'300}, {x + 20'000, 10'000}, {x + 20'000, 20'000}, {x + 10'000, 20'000}});
    rings.push_back(
        {{x + 20'000, 0}, {x + 30'000, 0}, {x + 30'000, 10'000}, {x + 20'000, 10'000}, {x + 20'001, 5'000}});
    rings.push_back(
        {{x + 40'000, 0}, {x + 50'000, 0}, {x + 50'000, 5}, {x + 50'000, 10'000}, {x + 40'000, 10'000}});
  }
  const int32_t x = blocks * 60'000;
  for (int32_t row = 0; row < 40; ++row)
    rings.push_back(Rectangle(x, row * 20'000, x + 10'000, row * 20'000 + 10'000));
  for (Ring& ring : rings) {
    for (MapPoint& p : ring) p = {p.x + east, p.y + north};
  }
  return rings;
}

NetworkFaults FindInNetwork(const std::vector<Ring>& rings) {
  std::vector<NetworkFigure> figures;
  for (const Ring& ring : rings) figures.push_back({ring, TwiceSignedArea(ring) >= 0, 20});
  return FindNetworkFaults(figures, NetworkRules{});
}

std::string FaultsText(const NetworkFaults& faults, int32_t east, int32_t north) {
  const auto at = [&](const MapPoint& p) {
    return "(" + std::to_string(static_cast<int64_t>(p.x) - east) + "," +
           std::to_string(static_cast<int64_t>(p.y) - north) + ")";
  };
  std::string text;
  for (const NetworkGap& gap : faults.gaps) {
    text += "gap " + at(gap.where) + " " + std::to_string(static_cast<int64_t>(gap.twiceAreaMicro)) + " by";
    for (uint32_t figure : gap.around) text += " " + std::to_string(figure);
    text += "\n";
  }
  for (const NetworkVertexOnEdge& fault : faults.verticesOnEdges) {
    text += "vertex " + std::to_string(fault.vertexFigure) + at(fault.vertex) + " on " +
            std::to_string(fault.edgeFigure) + at(fault.edgeFrom) + at(fault.edgeTo) + "\n";
  }
  for (const NetworkShortEdge& edge : faults.shortEdges)
    text += "short " + std::to_string(edge.figure) + at(edge.from) + at(edge.to) + "\n";
  return text;
}

// The search for the edges that leave a point divides the district's width
// into slices: wherever the district lies, up to the ends of the coordinates'
// range, it finds the same faults.
TEST(ParcelNetworkTest, FindsTheSameFaultsWhereverTheDistrictLies) {
  constexpr int32_t kBlocks = 30;
  const NetworkFaults home = FindInNetwork(FaultyNetwork(kBlocks, 0, 0));
  ASSERT_EQ(home.gaps.size(), size_t{kBlocks});
  ASSERT_EQ(home.verticesOnEdges.size(), size_t{kBlocks});
  ASSERT_EQ(home.shortEdges.size(), size_t{kBlocks});
  EXPECT_EQ(home.gaps.front().around, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(home.verticesOnEdges.front().vertexFigure, 4u);
  EXPECT_EQ(home.verticesOnEdges.front().edgeFigure, 1u);
  EXPECT_EQ(home.shortEdges.front().figure, 5u);
  const std::string expected = FaultsText(home, 0, 0);
  const struct {
    int32_t east;
    int32_t north;
  } places[] = {
      {-35'000'000, 120'000'000},
      {INT32_MIN, INT32_MIN},
      {INT32_MAX - kBlocks * 60'000 - 10'000, INT32_MAX - 790'000},
      {INT32_MIN + 1, 0},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(std::to_string(place.east) + "," + std::to_string(place.north));
    EXPECT_EQ(
        FaultsText(FindInNetwork(FaultyNetwork(kBlocks, place.east, place.north)), place.east, place.north),
        expected);
  }
}

}  // namespace
}  // namespace velmaran::check

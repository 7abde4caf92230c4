// Hatch pattern expansion beyond the case files: the bound on the segments
// of a whole hatch, and the edge index that lets a line ask only the edges
// it can meet.
#include <gtest/gtest.h>

#include <random>

#include "cad/core/entity_factory.h"
#include "cad/geom/hatch_pattern.h"
#include "interval_index.h"

using namespace cad;
using namespace cad::geom;

namespace {

Hatch square_hatch(double side) {
  return make::hatch("TEST", {{{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}}});
}

TEST(HatchPatternLines, PastTheSegmentBoundNothingIsGiven) {
  // 10,001 lines of 101 dashes each: the family is within its bound, the
  // hatch as a whole is not.
  Hatch hatch = square_hatch(10);
  PatternLineDef def{.angle = 0, .spacing = 0.001};
  for (int i = 0; i < 202; ++i) def.dash_offsets.push_back(i);
  hatch.pattern_defs.push_back(def);
  const PatternLines lines = hatch_pattern_lines(hatch);
  EXPECT_EQ(lines.outcome, PatternLines::Outcome::TooMany);
  EXPECT_TRUE(lines.segments.empty());

  hatch.pattern_defs[0].dash_offsets.resize(198);
  const PatternLines fewer = hatch_pattern_lines(hatch);
  EXPECT_EQ(fewer.outcome, PatternLines::Outcome::Complete);
  EXPECT_EQ(fewer.segments.size(), 10'001u * 99);
}

TEST(HatchPatternLines, AHugeBoundaryWithSpacingZeroStopsBeforeMakingLines) {
  Hatch hatch = square_hatch(1e6);
  hatch.pattern_defs.push_back({.angle = 0.7, .spacing = 0});
  const PatternLines lines = hatch_pattern_lines(hatch);
  EXPECT_EQ(lines.outcome, PatternLines::Outcome::TooMany);
  EXPECT_TRUE(lines.segments.empty());
}

TEST(HatchPatternLines, ASlantedPatternOverAManySidedBoundaryStaysInside) {
  // A 2,000-sided polygon close to a circle of radius 10 (turned half a side
  // so that no corner touches the outermost lines): every segment lies
  // within it, and the family covers it from side to side.
  std::vector<Point3D> loop;
  for (int k = 0; k < 2000; ++k) {
    const double a = 2 * std::numbers::pi * (k + 0.5) / 2000;
    loop.push_back({10 * std::cos(a), 10 * std::sin(a), 0});
  }
  Hatch hatch = make::hatch("TEST", {loop});
  hatch.pattern_defs.push_back({.angle = std::numbers::pi / 4, .spacing = 0.5});
  const PatternLines lines = hatch_pattern_lines(hatch);
  ASSERT_EQ(lines.outcome, PatternLines::Outcome::Complete);
  EXPECT_EQ(lines.segments.size(), 39u);
  double longest = 0;
  for (const PatternSegment& s : lines.segments) {
    EXPECT_LE(std::hypot(s.x1, s.y1), 10 + 1e-9);
    EXPECT_LE(std::hypot(s.x2, s.y2), 10 + 1e-9);
    longest = std::max(longest, std::hypot(s.x2 - s.x1, s.y2 - s.y1));
  }
  EXPECT_NEAR(longest, 20, 0.01) << "the line through the centre spans the diameter";
}

TEST(IntervalIndex, FindsExactlyTheIntervalsHoldingAValue) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(-100, 100), length(0, 30);
  std::vector<IntervalIndex::Interval> intervals;
  for (std::size_t i = 0; i < 500; ++i) {
    const double lo = at(random);
    intervals.push_back({lo, i % 7 == 0 ? lo : lo + length(random), i});
  }
  const IntervalIndex index(intervals);
  std::vector<std::size_t> found;
  for (int q = 0; q < 2000; ++q) {
    const double v = q % 10 == 0 ? intervals[q % 500].lo : at(random) * 1.2;
    index.find_containing(v, found);
    std::sort(found.begin(), found.end());
    std::vector<std::size_t> expected;
    for (const auto& i : intervals)
      if (i.lo <= v && v <= i.hi) expected.push_back(i.id);
    ASSERT_EQ(found, expected) << "at " << v;
  }
  index.find_containing(1e9, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace

/*
 * Checks the angle helpers against tables of inputs and expected results. The helpers cover
 * normalisation into [0, 2π), the angle of a point about another, membership of an angle in a
 * swept arc, and the full-circle test on sweep ends.
 */
#include "cad/geom/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cad;
using namespace cad::geom;

namespace {
using cad::geom::kPi;
}

// Each result must match within 1e-12 and also lie in [0, 2π); 5π reduces to π, and −π/2 reduces
// to 3π/2.
TEST(NormalizeAngle, LandsInHalfOpenRange) {
  struct Case {
    double in, out;
  } cases[] = {
      {0.0, 0.0},     {kPi, kPi},     {kTwoPi, 0.0}, {-kPi / 2, 1.5 * kPi},
      {5 * kPi, kPi}, {-kTwoPi, 0.0}, {-1e-18, 0.0},  // would lift to exactly 2π
  };
  for (const Case& c : cases) {
    const double got = normalize_angle(c.in);
    EXPECT_NEAR(got, c.out, 1e-12) << "normalize_angle(" << c.in << ")";
    EXPECT_GE(got, 0.0);
    EXPECT_LT(got, kTwoPi);
  }
  // NaN and infinity both come back as 0 rather than propagating.
  EXPECT_EQ(normalize_angle(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(normalize_angle(std::numeric_limits<double>::infinity()), 0.0);
}

TEST(PointAngle, QuadrantsAndCoincidentPoints) {
  struct Case {
    Point2D p;
    double angle;
  } cases[] = {
      {{2, 1}, 0.0}, {{1, 2}, kPi / 2}, {{0, 1}, kPi}, {{1, 0}, 1.5 * kPi}, {{1, 1}, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(point_angle({1, 1}, c.p), c.angle, 1e-12) << "point (" << c.p.x << ", " << c.p.y << ")";
}

TEST(AngleInArc, SweepsWithAndWithoutCrossingZero) {
  struct Case {
    double angle, start, end;
    bool inside;
  } cases[] = {
      {0.2, 5.5, 0.5, true},  {6.0, 5.5, 0.5, true},
      {3.0, 5.5, 0.5, false},  // crosses 0
      {1.0, 0.5, 2.0, true},  {0.5, 0.5, 2.0, true},
      {2.0, 0.5, 2.0, true},  // closed ends
      {2.5, 0.5, 2.0, false}, {0.0, 0.5, 2.0, false},
      {4.0, 1.0, 1.0, true},  // equal ends: the test is a >= s or a <= e
      {0.5, 1.0, 1.0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(angle_in_arc(c.angle, c.start, c.end), c.inside)
        << "angle " << c.angle << " on sweep " << c.start << " -> " << c.end;
}

TEST(FullCircleSweep, EndsWithinOneTrillionth) {
  EXPECT_TRUE(is_full_circle_sweep(0.0, kTwoPi));
  // Ends 1e-13 apart count as a full circle but ends 1e-9 apart do not; 0 → 2π counts, and 0 → π
  // is only half.
  EXPECT_TRUE(is_full_circle_sweep(1.0, 1.0 + 1e-13));
  EXPECT_FALSE(is_full_circle_sweep(1.0, 1.0 + 1e-9));
  EXPECT_FALSE(is_full_circle_sweep(0.0, kPi));
}

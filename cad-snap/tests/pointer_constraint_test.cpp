/*
 * Tests for grid snap and for the ortho and polar constraints on the pointer, each driven only by
 * system variables in a table. They cover snap unit, base and angle, the isometric grid, unusable
 * units, and the precedence and reporting flags of ortho and polar.
 */
#include "cad/snap/pointer_constraint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/geom/angles.h"

using namespace cad;

namespace {

using cad::geom::kRadiansPerDegree;

// Compares within 1e-9, since rotated grids and polar rays come out of sines and cosines.
void expect_near(Point2D got, Point2D want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

}  // namespace

TEST(GridSnap, NearestGridPoint) {
  SysvarTable vars = SysvarTable::with_defaults();
  // The default table must leave grid snap off, since the pointer is expected back exactly.
  EXPECT_EQ(apply_grid_snap(vars, {14, 26}), (Point2D{14, 26})) << "SNAPMODE 0: no grid snap";
  vars.set_int("SNAPMODE", 1);
  vars.set_real("SNAPUNIT", 10);
  EXPECT_EQ(apply_grid_snap(vars, {14, 26}), (Point2D{10, 30}));
  // -1.5 and 1.5 grid steps round to -2 and 2 steps, giving (-20, 20).
  EXPECT_EQ(apply_grid_snap(vars, {-15, 15}), (Point2D{-20, 20})) << "halves round away from zero";
  // The integer form of the unit is read the same way as the real one: 14 and 26 round to 15 and
  // 25.
  vars.set_int("SNAPUNIT", 5);  // the page writes "5", stored as an integer
  EXPECT_EQ(apply_grid_snap(vars, {14, 26}), (Point2D{15, 25}));
}

TEST(GridSnap, BaseAndAngle) {
  SysvarTable vars = SysvarTable::with_defaults();
  vars.set_int("SNAPMODE", 1);
  vars.set_real("SNAPUNIT", 10);
  vars.set_real("SNAPBASEX", 3);  // the table's snap base is not the one grid snap reads
  EXPECT_EQ(apply_grid_snap(vars, {14, 26}), (Point2D{10, 30}));
  vars.set_real("SNAPBASE_X", 3);
  vars.set_real("SNAPBASE_Y", -1);
  // With the base at (3, -1), grid points lie at 3 + 10k and -1 + 10k, so 14 goes to 13 and 26
  // goes to 29.
  EXPECT_EQ(apply_grid_snap(vars, {14, 26}), (Point2D{13, 29}));

  SysvarTable rotated = SysvarTable::with_defaults();
  rotated.set_int("SNAPMODE", 1);
  rotated.set_real("SNAPUNIT", 10);
  rotated.set_real("SNAPANG", 90 * kRadiansPerDegree);  // radians
  expect_near(apply_grid_snap(rotated, {14, 26}), {10, 30}, "a quarter turn maps the grid onto itself");
  rotated.set_real("SNAPANG", 45 * kRadiansPerDegree);
  // h is the 10-unit step rotated by 45°, so the first grid point along the rotated x axis is (h,
  // h).
  const double h = 10 * std::sqrt(0.5);
  expect_near(apply_grid_snap(rotated, {h + 1, h - 1}), {h, h}, "45° grid");
}

TEST(GridSnap, IsometricAngles) {
  struct Case {
    std::optional<std::int64_t> pair;
    double degrees;
  } cases[] = {{std::nullopt, 30}, {0, 30}, {1, 150}, {2, 270}, {7, 30}};
  for (const Case& c : cases) {
    SysvarTable vars = SysvarTable::with_defaults();
    vars.set_int("SNAPMODE", 1 | 32);
    vars.set_real("SNAPUNIT", 10);
    vars.set_real("SNAPANG", 1.0);  // ignored in isometric mode
    if (c.pair) vars.set_int("SNAPISOPAIR", *c.pair);
    // The expected grid point is one 10-unit step along the chosen isometric direction; the
    // pointer is offset from it by (0.3, -0.2).
    const Point2D grid_point{10 * std::cos(c.degrees * kRadiansPerDegree), 10 * std::sin(c.degrees * kRadiansPerDegree)};
    expect_near(apply_grid_snap(vars, {grid_point.x + 0.3, grid_point.y - 0.2}), grid_point,
                "isometric " + std::to_string(c.degrees));
  }
}

// A snap unit of zero or below names no grid: the pointer passes unchanged
// instead of turning into infinities or NaN. GRIDUNIT is never read here.
TEST(GridSnap, UnusableUnitLeavesThePointer) {
  // 1e-320 is positive but subnormal, so only finiteness is checked for it; zero and negative
  // units must return the pointer exactly.
  for (double unit : {0.0, -0.0, -10.0, 1e-320}) {
    SysvarTable vars = SysvarTable::with_defaults();
    vars.set_int("SNAPMODE", 1);
    vars.set_real("SNAPUNIT", unit);
    vars.set_real("GRIDUNIT", 0.0);
    const Point2D got = apply_grid_snap(vars, {14, 26});
    EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y)) << "SNAPUNIT " << unit;
    // -0.0 compares equal to zero, so it also takes this branch.
    if (unit <= 0) {
      EXPECT_EQ(got, (Point2D{14, 26})) << "SNAPUNIT " << unit;
    }
  }
  SysvarTable vars = SysvarTable::with_defaults();
  vars.set_int("SNAPMODE", 1);
  // An integer zero is refused the same way as a real one.
  vars.set_int("SNAPUNIT", 0);
  EXPECT_EQ(apply_grid_snap(vars, {14, 26}), (Point2D{14, 26}));
  vars.set_real("SNAPUNIT", std::nan(""));  // not a number: the unit counts as unset (1)
  EXPECT_EQ(apply_grid_snap(vars, {14.2, 25.6}), (Point2D{14, 26}));
  vars.set_real("SNAPUNIT", 1);
  // A negative GRIDUNIT does not disturb snapping with unit 1, so (14.2, 25.6) still rounds to
  // (14, 26).
  vars.set_real("GRIDUNIT", -5);
  EXPECT_EQ(apply_grid_snap(vars, {14.2, 25.6}), (Point2D{14, 26}));
}

TEST(ConstrainPointer, Ortho) {
  SysvarTable vars = SysvarTable::with_defaults();
  vars.set_int("ORTHOMODE", 1);
  // From the origin, (10, 3) keeps the larger x offset; with equal offsets, (3, 3) keeps the
  // vertical and gives (0, 3).
  EXPECT_EQ(constrain_pointer(vars, {10, 3}, Point2D{0, 0}), (ConstrainedPoint{{10, 0}, true, false}));
  EXPECT_EQ(constrain_pointer(vars, {3, 3}, Point2D{0, 0}), (ConstrainedPoint{{0, 3}, true, false}));
  EXPECT_EQ(constrain_pointer(vars, {0, 3}, Point2D{0, 0}), (ConstrainedPoint{{0, 3}, false, false}))
      << "already square: nothing moved";
  EXPECT_EQ(constrain_pointer(vars, {10, 3}, std::nullopt), (ConstrainedPoint{{10, 3}, false, false}))
      << "no last point";
  vars.set_int("POLARMODE", 1);
  EXPECT_EQ(constrain_pointer(vars, {10, 3}, Point2D{0, 0}), (ConstrainedPoint{{10, 0}, true, false}))
      << "ortho wins over polar";
}

TEST(ConstrainPointer, OrthoReportsGridMovesToo) {
  SysvarTable vars = SysvarTable::with_defaults();
  vars.set_int("ORTHOMODE", 1);
  vars.set_int("SNAPMODE", 1);
  // Even with no last point, ortho_applied is true because grid snap, at unit 1, moved (10.4, 3.2)
  // to (10, 3).
  EXPECT_EQ(constrain_pointer(vars, {10.4, 3.2}, std::nullopt), (ConstrainedPoint{{10, 3}, true, false}));
}

TEST(ConstrainPointer, Polar) {
  SysvarTable vars = SysvarTable::with_defaults();
  vars.set_int("POLARMODE", 1);
  vars.set_real("POLARANG", 45);
  const ConstrainedPoint got = constrain_pointer(vars, {10, 9}, Point2D{0, 0});
  // (10, 9) is projected onto the 45° ray: (10 + 9) / 2 = 9.5 on each axis.
  expect_near(got.point, {9.5, 9.5}, "45° ray");
  EXPECT_TRUE(got.polar_applied);
  EXPECT_FALSE(got.ortho_applied);

  const ConstrainedPoint far_side = constrain_pointer(vars, {-10, -11}, Point2D{0, 0});
  // The rays cover the full turn: (-10, -11) is projected onto the 225° ray at -10.5 on each axis.
  expect_near(far_side.point, {-10.5, -10.5}, "225° ray");

  vars.set_int("POLARANG", 90);  // written as text "90": an integer
  // From (5, 5), the pointer (1, 10) is offset by (-4, 5) at about 129°, nearer 90° than 180°, so
  // it is projected onto x = 5.
  expect_near(constrain_pointer(vars, {1, 10}, Point2D{5, 5}).point, {5, 10}, "from the last point");
}

TEST(ConstrainPointer, PolarNeedsAnIncrementAndALastPoint) {
  SysvarTable vars = SysvarTable::with_defaults();
  vars.set_int("POLARMODE", 1);
  // Without a last point there is no ray to project onto.
  EXPECT_FALSE(constrain_pointer(vars, {10, 9}, std::nullopt).polar_applied);
  for (double increment : {0.0, -45.0}) {
    vars.set_real("POLARANG", increment);
    EXPECT_EQ(constrain_pointer(vars, {10, 9}, Point2D{0, 0}), (ConstrainedPoint{{10, 9}, false, false}))
        << "POLARANG " << increment;
  }
  SysvarTable unset;
  unset.set_int("POLARMODE", 1);
  // A table without defaults and without POLARANG uses 90; (10, 9) is at about 42° and lands on
  // the 0° ray at (10, 0).
  expect_near(constrain_pointer(unset, {10, 9}, Point2D{0, 0}).point, {10, 0}, "90 when POLARANG is not set");
}

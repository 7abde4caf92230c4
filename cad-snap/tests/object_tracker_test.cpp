/*
 * Tests for the object tracker: which snaps it keeps, the horizontal, vertical and polar lines it
 * draws through them, the polar increments it accepts, and how a pointer is pulled onto a line or
 * onto the crossing of two.
 */
#include "cad/snap/object_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cad;

namespace {

// Builds a candidate with an empty entity id and zero distance and score; the assertions here
// check only its point and kind.
SnapCandidate snap_at(double x, double y, SnapKind kind = SnapKind::Endpoint) {
  return {{x, y}, EntityId{}, 0.0, 0.0, kind};
}

}  // namespace

TEST(ObjectTracker, KeepsTheTwoNewestDistinctPoints) {
  ObjectTracker t;
  t.acquire(snap_at(1, 1));
  // A point 1e-10 away counts as the same position, and the earlier kind is kept.
  t.acquire(snap_at(1 + 1e-10, 1 - 1e-10, SnapKind::Midpoint));
  ASSERT_EQ(t.points().size(), 1u) << "the same position is tracked once";
  EXPECT_EQ(t.points()[0].kind, SnapKind::Endpoint);

  // After two more distinct points the oldest is dropped, leaving the two newest in acquisition
  // order.
  t.acquire(snap_at(2, 2, SnapKind::Center));
  t.acquire(snap_at(3, 3, SnapKind::Node));
  ASSERT_EQ(t.points().size(), 2u);
  EXPECT_EQ(t.points()[0], (TrackedPoint{{2, 2}, SnapKind::Center}));
  EXPECT_EQ(t.points()[1], (TrackedPoint{{3, 3}, SnapKind::Node}));

  t.acquire(snap_at(9, 9, SnapKind::Extension));
  EXPECT_EQ(t.points().size(), 2u) << "extension points are never tracked";
  EXPECT_EQ(t.points()[1].point, (Point2D{3, 3}));
}

TEST(ObjectTracker, HorizontalAndVerticalLinesThroughEachPoint) {
  ObjectTracker t;
  t.acquire(snap_at(10, 20));
  const auto lines = t.lines();
  ASSERT_EQ(lines.size(), 2u);
  // Each line runs 10000 units to either side of the point: x goes from 10 - 10000 to 10 + 10000.
  EXPECT_EQ(lines[0], (TrackingLine{{-9990, 20}, {10010, 20}, "horizontal"}));
  EXPECT_EQ(lines[1], (TrackingLine{{10, -9980}, {10, 10020}, "vertical"}));
}

TEST(ObjectTracker, PolarLinesPerIncrement) {
  ObjectTracker t;
  t.set_polar_tracking_on(true);
  t.acquire(snap_at(0, 0));
  struct Case {
    double increment;
    std::size_t polar_lines;
  } cases[] = {{90, 4}, {45, 8}, {7, 52}, {0.05, 3600}, {360, 1}, {500, 1}};
  for (const Case& c : cases) {
    t.set_polar_increment(c.increment);
    EXPECT_EQ(t.lines().size(), 2 + c.polar_lines) << "increment " << c.increment;
  }
  t.set_polar_increment(22.5);
  const auto lines = t.lines();
  // Labels give the angle in degrees with one decimal; at 22.5 the 90° line is the fifth polar
  // line, at index 6 after the two axis lines.
  EXPECT_EQ(lines[2].alignment, "polar:0.0");
  EXPECT_EQ(lines[3].alignment, "polar:22.5");
  EXPECT_EQ(lines[6].alignment, "polar:90.0");
  EXPECT_NEAR(lines[6].from.x, 0, 1e-9);
  EXPECT_NEAR(lines[6].from.y, -10000, 1e-9);
  EXPECT_NEAR(lines[6].to.y, 10000, 1e-9);
}

TEST(ObjectTracker, PolarIncrementMustBePositiveAndFinite) {
  ObjectTracker t;
  // Zero, negative, NaN and infinite increments are refused, and the default of 45 stays.
  for (double bad : {0.0, -15.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    t.set_polar_increment(bad);
    EXPECT_EQ(t.polar_increment(), 45.0) << bad;
  }
  t.set_polar_increment(30);
  EXPECT_EQ(t.polar_increment(), 30.0);
}

TEST(ObjectTracker, SingleAlignment) {
  ObjectTracker t;
  t.acquire(snap_at(10, 0));
  struct Case {
    Point2D pointer;
    std::optional<Point2D> aligned;
  } cases[] = {
      {{50, 1}, Point2D{50, 0}},    // horizontal
      {{11.5, 40}, Point2D{10, 40}}, // vertical
      {{11, 1}, Point2D{11, 0}},    // both within 2: the horizontal came first, the vertical is not smaller
      {{11, 0.5}, Point2D{11, 0}},  // the horizontal deviation is the smaller
      {{50, 2.5}, std::nullopt},
  };
  // The default tolerance is 2 units, so (50, 2.5), which is 2.5 off the horizontal through (10,
  // 0), finds nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(t.find_alignment(c.pointer), c.aligned) << "(" << c.pointer.x << ", " << c.pointer.y << ")";
  }
}

TEST(ObjectTracker, SmallerDeviationReplaces) {
  ObjectTracker t;
  t.acquire(snap_at(10, 0));
  // The vertical deviation of 0.5 beats the horizontal one of 1.5, so the pointer moves onto x =
  // 10.
  const auto aligned = t.find_alignment({10.5, 1.5});  // horizontal 1.5, vertical 0.5
  ASSERT_TRUE(aligned);
  EXPECT_EQ(*aligned, (Point2D{10, 1.5}));
}

TEST(ObjectTracker, DoubleAlignmentComesFirst) {
  ObjectTracker t;
  t.acquire(snap_at(10, 0));
  t.acquire(snap_at(30, 40));
  // Near the crossing of one point's vertical with the other's horizontal, the answer is the
  // crossing itself: (31, 1) is 1 from x = 30 and 1 from y = 0, giving (30, 0).
  EXPECT_EQ(t.find_alignment({31, 1}), (Point2D{30, 0}));
  EXPECT_EQ(t.find_alignment({9, 39}), (Point2D{10, 40}));
}

TEST(ObjectTracker, PolarAlignment) {
  ObjectTracker t;
  t.acquire(snap_at(0, 0));
  EXPECT_FALSE(t.find_alignment({20, 21})) << "polar tracking is off";
  t.set_polar_tracking_on(true);
  // With the 45° increment, (20, 21) is projected onto the 45° ray from the origin: (20 + 21) / 2
  // = 20.5 on each axis.
  const auto aligned = t.find_alignment({20, 21});
  ASSERT_TRUE(aligned);
  EXPECT_NEAR(aligned->x, 20.5, 1e-9);
  EXPECT_NEAR(aligned->y, 20.5, 1e-9);
  // Near 360° the direction rounds to 0°: the line along +x.
  t.set_polar_increment(90);
  // (30, -1.5) lies about 2.9° below +x, so it is projected onto the +x line and keeps x = 30.
  const auto wrapped = t.find_alignment({30, -1.5});
  ASSERT_TRUE(wrapped);
  EXPECT_NEAR(wrapped->x, 30, 1e-9);
  EXPECT_NEAR(wrapped->y, 0, 1e-9);
}

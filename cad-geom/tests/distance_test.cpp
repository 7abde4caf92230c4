/*
 * Checks the 2-D distance helpers against worked values. Point to segment clamps to the ends and
 * treats a degenerate segment as its start point. The projection gives a parameter and a foot
 * point. Circle and arc distances fall back to the nearer arc end outside the sweep. Polyline
 * distance handles open, closed and short lists. Box distance is zero inside, and side_of_line
 * returns its sign.
 */
#include "cad/geom/distance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/geom/project.h"

using namespace cad;
using namespace cad::geom;

TEST(PointSegmentDistance, ClampsToTheEnds) {
  struct Case {
    Point2D p;
    double distance;
  } cases[] = {{{5, 3}, 3.0}, {{-3, 4}, 5.0}, {{13, -4}, 5.0}, {{7, 0}, 0.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(point_segment_distance(c.p, {0, 0}, {10, 0}), c.distance, 1e-12)
        << "point (" << c.p.x << ", " << c.p.y << ")";
}

TEST(PointSegmentDistance, DegenerateSegmentIsItsStartPoint) {
  EXPECT_NEAR(point_segment_distance({3, 4}, {0, 0}, {0, 0}), 5.0, 1e-12);
  // Shorter than the edit limit (length² 1e-14) but longer than the trim limit.
  EXPECT_NEAR(point_segment_distance({3, 4}, {0, 0}, {1e-7, 0}), 5.0, 1e-12);
  // Against a limit of 1e-20 the squared length 1e-14 counts as a real segment, so the projection
  // runs and t clamps to 1 for a point far past the end.
  const Projection p = project_onto_segment({3, 4}, {0, 0}, {1e-7, 0}, 1e-20);
  EXPECT_EQ(p.t, 1.0);
}

TEST(ProjectOntoSegment, GivesParameterAndPoint) {
  // (3,7) onto (0,0)-(10,0) gives t = 3/10 and foot (3,0).
  const Projection p = project_onto_segment({3, 7}, {0, 0}, {10, 0});
  EXPECT_NEAR(p.t, 0.3, 1e-12);
  EXPECT_NEAR(p.point.x, 3.0, 1e-12);
  EXPECT_EQ(p.point.y, 0.0);
}

TEST(PointCircleAndArcDistance, TableOfCases) {
  // Outside: 8 - 5 = 3; inside: 5 - 1 = 4.
  EXPECT_NEAR(point_circle_distance({8, 0}, {0, 0}, 5), 3.0, 1e-12);
  EXPECT_NEAR(point_circle_distance({1, 0}, {0, 0}, 5), 4.0, 1e-12);
  struct Case {
    const char* name;
    Point2D p;
    // A sweep from 5.5 to 0.5 crosses angle 0. (6,-0.5) lies inside it, giving the radial
    // distance. (-8,0) at angle π lies outside, so the distance is to the start point at angle
    // 5.5.
    double start, end, distance;
  } cases[] = {
      {"on the sweep", {0, 8}, 0.0, 3.141592653589793, 3.0},
      {"beyond the sweep, nearest the start", {5, -3}, 0.0, 1.5707963267948966, 3.0},
      {"beyond the sweep, nearest the end", {-3, 5}, 0.0, 1.5707963267948966, 3.0},
      {"sweep across zero, just below the x axis", {6, -0.5}, 5.5, 0.5, std::hypot(6.0, 0.5) - 5.0},
      {"sweep across zero, opposite side", {-8, 0}, 5.5, 0.5, std::hypot(-8 - 5 * std::cos(5.5), 5 * std::sin(5.5))},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(point_arc_distance(c.p, {0, 0}, 5, c.start, c.end), c.distance, 1e-12) << c.name;
}

TEST(PointPolylineDistance, OpenClosedAndShortLists) {
  const std::vector<Point3D> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // Open, the square has no left side, so the nearest points are the corners (0,0) and (0,10), at
  // hypot(2,5); closed, the left edge is 2 away.
  EXPECT_NEAR(point_polyline_distance({-2, 5}, square, false), std::hypot(2.0, 5.0), 1e-12);
  EXPECT_NEAR(point_polyline_distance({-2, 5}, square, true), 2.0, 1e-12);
  const std::vector<Point3D> two{{0, 0, 0}, {10, 0, 0}};
  EXPECT_NEAR(point_polyline_distance({5, 4}, two, true), 4.0, 1e-12) << "closing needs 3 vertices";
  EXPECT_NEAR(point_polyline_distance({3, 4}, {{0, 0, 0}}, false), 5.0, 1e-12);
  // An empty vertex list gives infinity.
  EXPECT_TRUE(std::isinf(point_polyline_distance({3, 4}, {}, false)));
}

TEST(PointBoxDistance, ZeroInsideEuclideanOutside) {
  // Only x and y count: (13,9) is 3 and 4 past the corner (10,5), giving 5.
  const Box3 box{{0, 0, 0}, {10, 5, 0}};
  EXPECT_EQ(point_box_distance({3, 3}, box), 0.0);
  EXPECT_NEAR(point_box_distance({13, 9}, box), 5.0, 1e-12);
  EXPECT_NEAR(point_box_distance({5, -2}, box), 2.0, 1e-12);
}

TEST(SideOfLine, LeftRightAndDegenerate) {
  struct Case {
    Point2D p, p0, p1;
    int side;
  } cases[] = {
      {{5, 1}, {0, 0}, {10, 0}, 1},  {{5, -1}, {0, 0}, {10, 0}, -1}, {{50, 0}, {0, 0}, {10, 0}, -1},
      {{5, 1}, {10, 0}, {0, 0}, -1}, {{1, 1}, {3, 3}, {3, 3}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(side_of_line(c.p, c.p0, c.p1), c.side);
}

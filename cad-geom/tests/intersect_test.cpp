/*
 * Checks the two plane intersection routines against tables of named cases, and each name is
 * passed to the failure messages. segment_intersection answers a hit with a parameter s along A, a
 * parameter u along B and the point. Touching at an end or on a middle counts as a hit, while
 * collinear overlap, parallel or degenerate segments and non-finite coordinates give none.
 * segment_circle_intersections answers its hits in rising t along p0 to p1 and uses no tolerance,
 * so a miss by a hair gives nothing.
 */
#include "cad/geom/intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cad;
using namespace cad::geom;

namespace {
// Non-finite values used by the cases that must give no hit at all.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

// Worked case: A runs (0,0) to (10,0) and B runs (5,-5) to (5,5), so they meet at (5,0) with s =
// 5/10 = 0.5 and u = 5/10 = 0.5. In "end on the other's middle", u = 0 because the meeting point
// is B's own start.
TEST(SegmentIntersection, TableOfCases) {
  struct Case {
    const char* name;
    Point2D a0, a1, b0, b1;
    bool hit;
    // Cases that give no hit leave s, u and point zero, and the loop never reads them.
    double s, u;
    Point2D point;
  } cases[] = {
      {"crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, true, 0.5, 0.5, {5, 0}},
      {"crossing off centre", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true, 0.5, 0.5, {2, 2}},
      {"touching end to end", {0, 0}, {10, 0}, {10, 0}, {10, 5}, true, 1.0, 0.0, {10, 0}},
      {"end on the other's middle", {0, 0}, {10, 0}, {4, 0}, {4, 3}, true, 0.4, 0.0, {4, 0}},
      {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
      {"parallel apart", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
      {"would cross beyond A", {0, 0}, {4, 0}, {5, -1}, {5, 1}, false},
      {"would cross beyond B", {0, 0}, {10, 0}, {5, 1}, {5, 3}, false},
      {"zero-length A", {3, 0}, {3, 0}, {3, -1}, {3, 1}, false},
      {"zero-length B", {0, 0}, {10, 0}, {3, 0}, {3, 0}, false},
      {"NaN coordinate", {0, 0}, {kNaN, 0}, {5, -5}, {5, 5}, false},
      {"infinite coordinate", {0, 0}, {kInf, 0}, {5, -5}, {5, 5}, false},
  };
  // ASSERT stops at the first wrong hit-or-miss, and continue skips the parameter checks for a
  // miss.
  for (const Case& c : cases) {
    const auto hit = segment_intersection(c.a0, c.a1, c.b0, c.b1);
    ASSERT_EQ(hit.has_value(), c.hit) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(hit->s, c.s, 1e-12) << c.name;
    EXPECT_NEAR(hit->u, c.u, 1e-12) << c.name;
    EXPECT_NEAR(hit->point.x, c.point.x, 1e-12) << c.name;
    EXPECT_NEAR(hit->point.y, c.point.y, 1e-12) << c.name;
  }
}

// Worked case: from (-10,0) to (10,0), a radius 5 circle is met at x = -5 (t = 5/20 = 0.25) and at
// x = 5 (t = 0.75). Reversing the segment swaps which point each t names but keeps the list
// rising. The tangent line y = 5 gives the single hit (0,5) at t = 0.5.
TEST(SegmentCircleIntersections, TableOfCases) {
  struct Case {
    const char* name;
    Point2D p0, p1, center;
    double radius;
    std::vector<double> ts;
  } cases[] = {
      {"through the circle", {-10, 0}, {10, 0}, {0, 0}, 5, {0.25, 0.75}},
      {"reversed direction keeps t order", {10, 0}, {-10, 0}, {0, 0}, 5, {0.25, 0.75}},
      {"starts inside", {0, 0}, {10, 0}, {0, 0}, 5, {0.5}},
      {"ends on the circle", {-10, 0}, {-5, 0}, {0, 0}, 5, {1.0}},
      {"inside, no crossing", {-1, 0}, {1, 0}, {0, 0}, 5, {}},
      {"misses", {-10, 6}, {10, 6}, {0, 0}, 5, {}},
      {"tangent, exact discriminant 0", {-10, 5}, {10, 5}, {0, 0}, 5, {0.5}},
      {"zero-length segment on the circle", {5, 0}, {5, 0}, {0, 0}, 5, {}},
      {"zero radius", {-10, 0}, {10, 0}, {0, 0}, 0, {}},
      {"negative radius", {-10, 0}, {10, 0}, {0, 0}, -5, {}},
      {"NaN radius", {-10, 0}, {10, 0}, {0, 0}, kNaN, {}},
      {"infinite end", {-10, 0}, {kInf, 0}, {0, 0}, 5, {}},
  };
  for (const Case& c : cases) {
    const auto hits = segment_circle_intersections(c.p0, c.p1, c.center, c.radius);
    ASSERT_EQ(hits.size(), c.ts.size()) << c.name;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_NEAR(hits[i].t, c.ts[i], 1e-12) << c.name;
      // The hit point must lie at p0 + t·(p1 − p0), with a looser tolerance than t itself.
      EXPECT_NEAR(hits[i].point.x, c.p0.x + c.ts[i] * (c.p1.x - c.p0.x), 1e-9) << c.name;
      EXPECT_NEAR(hits[i].point.y, c.p0.y + c.ts[i] * (c.p1.y - c.p0.y), 1e-9) << c.name;
    }
  }
}

// At y = 5.000001 the discriminant is just below zero, so no hit is reported.
TEST(SegmentCircleIntersections, NearTangentGivesNothingWithoutExactZeroDiscriminant) {
  // No tolerance: a line a hair outside the circle misses it.
  EXPECT_TRUE(segment_circle_intersections({-10, 5.000001}, {10, 5.000001}, {0, 0}, 5).empty());
}

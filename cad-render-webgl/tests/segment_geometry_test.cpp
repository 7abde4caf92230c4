/*
 * Tests the geometry for thick segments and joins. A segment with half-width 1 must become a
 * capsule whose vertices carry the distance along the path, and a segment too short to have length
 * must produce nothing. The join tests check which turns get a miter, which get a round fan and
 * which get no triangles at all. Two local helpers measure the output: one gives a point's
 * distance to a segment, the other looks for a vertex at given coordinates within 1e-9.
 */
#include "cad/render_webgl/segment_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cad::webgl {
namespace {

// Distance from p to segment a-b.
double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // t is the fraction along a-b of p's projection; for example p = (7, 4) on (2, 3)-(12, 3) gives
  // t = 0.5. The ends a and b must differ.
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  // Clamping to [0, 1] makes points beyond an end measure to that end, which gives the round caps
  // their shape.
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool has_vertex_at(const ThickSegment& vertices, double x, double y) {
  for (const PathVertex& v : vertices) {
    if (std::abs(v.x - x) < 1e-9 && std::abs(v.y - y) < 1e-9) return true;
  }
  return false;
}

TEST(ThickSegment, IsARectangleWithARoundCapAtEachEnd) {
  const Vec2 a{2, 3}, b{12, 3};
  ThickSegment vertices;
  // The third argument is the half-width (1), the fourth the distance carried by the start
  // vertices (5).
  ASSERT_TRUE(thick_segment(a, b, 1, 5, vertices));
  for (const PathVertex& v : vertices) {
    EXPECT_LE(distance_to_segment({v.x, v.y}, a, b), 1 + 1e-9) << "every vertex lies on the capsule";
  }
  // Rectangle corners, and the far points of both caps.
  for (auto [x, y] : {std::pair{2.0, 4.0}, {2.0, 2.0}, {12.0, 4.0}, {12.0, 2.0}, {1.0, 3.0}, {13.0, 3.0}}) {
    EXPECT_TRUE(has_vertex_at(vertices, x, y)) << x << "," << y;
  }
  for (const PathVertex& v : vertices) {
    // The segment is 10 long, so end vertices carry 5 + 10 = 15. Start-side vertices lie at x ≤ 2
    // and end-side ones at x ≥ 12, so x < 7 tells them apart.
    EXPECT_EQ(v.dist, v.x < 7 ? 5 : 15) << "start vertices carry dist, end vertices dist + length";
  }
}

TEST(ThickSegment, NothingForASegmentWithoutLength) {
  ThickSegment vertices;
  // The length threshold lies between 1e-13 and 1e-11: a shift of 1e-13 still counts as no length,
  // one of 1e-11 does not.
  EXPECT_FALSE(thick_segment({1, 1}, {1, 1}, 1, 0, vertices));
  EXPECT_FALSE(thick_segment({1, 1}, {1 + 1e-13, 1}, 1, 0, vertices));
  EXPECT_TRUE(thick_segment({1, 1}, {1 + 1e-11, 1}, 1, 0, vertices));
}

TEST(Join, FollowsTheMiterAndFanRules) {
  const struct {
    const char* name;
    Vec2 in, out;
    bool miter;
    std::size_t vertices;
  } cases[] = {
      {"right angle, miter", {1, 0}, {0, 1}, true, kMiterJoinVertices},
      {"right angle, round", {1, 0}, {0, 1}, false, kRoundJoinVertices},
      {"right turn, miter", {1, 0}, {0, -3}, true, kMiterJoinVertices},
      {"sharp turn: miter longer than 20 half-widths", {1, 0}, {-1, 0.01}, true, kRoundJoinVertices},
      {"straight on", {1, 0}, {2, 0}, true, 0},
      {"nearly straight", {1, 0}, {1, 1e-7}, true, 0},
      {"outer normals under 1e-4 rad apart", {1, 0}, {1, 5e-5}, true, 0},
      {"turning back", {1, 0}, {-1, 0}, true, 0},
      {"short incoming direction", {1e-13, 0}, {0, 1}, true, 0},
      {"short outgoing direction", {1, 0}, {0, 1e-13}, true, 0},
  };
  for (const auto& c : cases) {
    // A count of 0 means no triangles. A miter longer than 20 half-widths gets the round fan's
    // count instead. Every case uses half-width 0.5 and distance 7.
    EXPECT_EQ(join_triangles({5, 5}, c.in, c.out, 0.5, c.miter, 7).count, c.vertices) << c.name;
  }
}

TEST(Join, MiterFillsTheOuterCornerOnly) {
  // A left turn: the outer side is the right one.
  const JoinTriangles join = join_triangles({0, 0}, {1, 0}, {0, 1}, 2, true, 3);
  ASSERT_EQ(join.count, kMiterJoinVertices);
  // With half-width 2, the incoming outer normal is (0, -2) and the outgoing one is (2, 0). The
  // miter tip (2, -2) is their sum, and every vertex carries the distance 3.
  const double expected[3][2] = {{0, -2}, {2, 0}, {2, -2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(join.vertices[i].x, expected[i][0], 1e-12);
    EXPECT_NEAR(join.vertices[i].y, expected[i][1], 1e-12);
    EXPECT_EQ(join.vertices[i].dist, 3);
  }
}

TEST(Join, FanSweepsFromOneOuterNormalToTheOther) {
  const JoinTriangles join = join_triangles({0, 0}, {1, 0}, {0, 1}, 1, false, 0);
  ASSERT_EQ(join.count, kRoundJoinVertices);
  // Vertex 1 is the incoming outer normal (0, -1), and vertex 23 is the outgoing outer normal (1,
  // 0).
  EXPECT_NEAR(join.vertices[1].x, 0, 1e-12);
  EXPECT_NEAR(join.vertices[1].y, -1, 1e-12);
  EXPECT_NEAR(join.vertices[23].x, 1, 1e-12);
  EXPECT_NEAR(join.vertices[23].y, 0, 1e-12);
  // Each triangle starts at the join point. In this left turn the fan's outer vertices stay where
  // x ≥ 0 and y ≤ 0.
  for (std::size_t i = 0; i < join.count; i += 3) {
    EXPECT_EQ(join.vertices[i].x, 0) << "every triangle starts at the join point";
    EXPECT_GE(join.vertices[i + 1].x, -1e-12) << "the fan stays on the outer side";
    EXPECT_LE(join.vertices[i + 1].y, 1e-12);
  }
}

}  // namespace
}  // namespace cad::webgl

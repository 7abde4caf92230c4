/*
 * Tests the view transform helpers. buffer_side must round down and never go below 1. clip_matrix
 * is checked against the clip formula worked out in doubles, and view_centre must invert it.
 * half_width_in_world must guard against a scale of zero or NaN. The matrix is applied to points
 * taken relative to an origin, and the result must agree with the formula for the absolute point
 * within 1e-5.
 */
#include "cad/render_webgl/view_transform.h"
#include "cad/core/non_finite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cad::webgl {
namespace {

using cad::kNaN;
using cad::kInf;

TEST(BufferSide, NeverBelowOneAndNotANumberCountsAsOne) {
  const struct {
    double given;
    int side;
  } cases[] = {{0, 1}, {-3, 1}, {kNaN, 1}, {kInf, 1}, {0.5, 1}, {1, 1}, {800, 800}, {800.7, 800}};
  for (const auto& c : cases) EXPECT_EQ(buffer_side(c.given), c.side) << c.given;
}

// The clip position of world point (x, y) by the formula the layers follow,
// worked out in 64 bits.
std::pair<double, double> expected_clip(const View& v, const BufferSize& s, double x, double y) {
  // For example, scale 2, offset (400, 300) and buffer 800 by 600 give world (100, -50) → x =
  // 100·4/800 + 0 = 0.5 and y = -50·4/600 + 0 = -1/3.
  return {x * 2 * v.scale / s.width + (2 * v.offset_x / s.width - 1),
          y * 2 * v.scale / s.height + (1 - 2 * v.offset_y / s.height)};
}

std::pair<double, double> apply(const ClipMatrix& m, double x, double y) {
  return {m[0] * x + m[3] * y + m[6], m[1] * x + m[4] * y + m[7]};
}

TEST(ClipMatrix, MapsWorldPointsToClipSpaceThroughTheOrigin) {
  const struct {
    View view;
    BufferSize size;
    WorldPoint origin;
    double x, y;
  } cases[] = {
      {{1, 0, 0}, {800, 600}, {0, 0}, 0, 0},
      {{2, 400, 300}, {800, 600}, {0, 0}, 100, -50},
      {{5.4, 130, 570}, {800, 600}, {50, 50}, 100, 100},
      {{0.25, -30, 900}, {1920, 1080}, {-7, 12}, 3, 4},
  };
  for (const auto& c : cases) {
    const auto [ex, ey] = expected_clip(c.view, c.size, c.x, c.y);
    // The matrix takes the point minus the origin yet must match the absolute point, so the
    // origin's shift has to be folded into its translation.
    const auto [cx, cy] = apply(clip_matrix(c.view, c.size, c.origin), c.x - c.origin.x, c.y - c.origin.y);
    EXPECT_NEAR(cx, ex, 1e-5);
    EXPECT_NEAR(cy, ey, 1e-5);
  }
}

TEST(ViewCentre, IsTheWorldPointInTheMiddleOfTheBuffer) {
  const View view{2, 100, 500};
  const BufferSize size{800, 600};
  const WorldPoint centre = view_centre(view, size);
  const auto [cx, cy] = expected_clip(view, size, centre.x, centre.y);
  EXPECT_NEAR(cx, 0, 1e-12);
  EXPECT_NEAR(cy, 0, 1e-12);
  // A scale of 0 cannot be inverted.
  EXPECT_EQ(view_centre({0, 1, 1}, size).x, 0) << "a view that cannot be inverted keeps the world origin";
}

TEST(HalfWidth, IsInWorldUnitsWithTheScaleKeptAboveZero) {
  // 4 with scale 2 gives 1, and a scale of 0 or NaN yields 1e9 for width 2 rather than infinity or
  // NaN.
  EXPECT_DOUBLE_EQ(half_width_in_world(4, 2), 1);
  EXPECT_DOUBLE_EQ(half_width_in_world(2, 0), 1e9);
  EXPECT_DOUBLE_EQ(half_width_in_world(2, kNaN), 1e9);
}

}  // namespace
}  // namespace cad::webgl

/*
 * Checks the Mat4 builders by mapping sample points with apply_point, and checks the order in
 * which mat4_mul composes them. It also checks what plane_action reads back from a matrix, and the
 * collapses_plane and is_finite tests. A default Mat4 behaves as the identity, as the
 * multiplication test shows.
 */
#include "cad/geom/matrix.h"
#include "cad/geom/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cad;
using namespace cad::geom;

namespace {
using cad::geom::kPi;

// Compares all three coordinates within 1e-12 and labels any failure with what.
void expect_point(const Point3D& got, const Point3D& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-12) << what;
  EXPECT_NEAR(got.y, want.y, 1e-12) << what;
  EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}
}  // namespace

// mat4_mul(A, B) maps p to A(B(p)). Turning (1,0) a quarter turn gives (0,1), and moving that by
// 10 gives (10,1). Moving first gives (11,0), and a quarter turn about the origin then gives
// (0,11).
TEST(Mat4Mul, RightFactorAppliesFirst) {
  const Mat4 move = translation_matrix(10, 0);
  const Mat4 turn = rotation_matrix({0, 0}, kPi / 2);
  expect_point(apply_point(mat4_mul(move, turn), {1, 0, 0}), {10, 1, 0}, "turn, then move");
  expect_point(apply_point(mat4_mul(turn, move), {1, 0, 0}), {0, 11, 0}, "move, then turn");
  EXPECT_EQ(mat4_mul(Mat4{}, move), move);
  EXPECT_EQ(mat4_mul(move, Mat4{}), move);
}

// Worked case: rotating (3,2) about (1,2) turns its offset (2,0) into (0,2), which gives (1,4).
// Scaling (3,3,1) by 2 about (1,2) gives (5,4) and doubles z to 2, while a mirror keeps z.
TEST(MatrixBuilders, MapPointsAboutTheirBase) {
  struct Case {
    const char* name;
    Mat4 m;
    Point3D in, out;
  } cases[] = {
      {"translate keeps z", translation_matrix(3, -4), {1, 1, 7}, {4, -3, 7}},
      {"rotate 90 about (1, 2)", rotation_matrix({1, 2}, kPi / 2), {3, 2, 0}, {1, 4, 0}},
      {"scale 2 about (1, 2)", scaling_matrix({1, 2}, 2), {3, 3, 1}, {5, 4, 2}},
      {"scale -1 turns through the base", scaling_matrix({1, 2}, -1), {3, 3, 0}, {-1, 1, 0}},
      {"mirror across y = x", *mirror_matrix({0, 0}, {1, 1}), {3, 1, 0}, {1, 3, 0}},
      {"mirror across x = 2", *mirror_matrix({2, 0}, {2, 5}), {5, 1, 4}, {-1, 1, 4}},
  };
  for (const Case& c : cases) expect_point(apply_point(c.m, c.in), c.out, c.name);
}

// mirror_matrix answers nothing for two equal points or a NaN coordinate.
TEST(MatrixBuilders, MirrorNeedsTwoDistinctPoints) {
  EXPECT_FALSE(mirror_matrix({1, 1}, {1, 1}));
  EXPECT_FALSE(mirror_matrix({0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}));
}

// Scale −1 reads as a half turn without a mirror. A mirror across the y axis reads as rotation π
// with mirrors set.
TEST(PlaneAction, ReadsRotationMirrorAndScale) {
  struct Case {
    const char* name;
    Mat4 m;
    double rotation;
    bool mirrors;
    double circle_scale, width_scale;
  } cases[] = {
      {"identity", Mat4{}, 0.0, false, 1.0, 1.0},
      {"rotate 90", rotation_matrix({5, 5}, kPi / 2), kPi / 2, false, 1.0, 1.0},
      {"scale 3", scaling_matrix({5, 5}, 3), 0.0, false, 3.0, 3.0},
      {"scale -1 is a half turn", scaling_matrix({0, 0}, -1), kPi, false, 1.0, 1.0},
      {"mirror across y axis", *mirror_matrix({0, 0}, {0, 1}), kPi, true, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    const PlaneAction a = plane_action(c.m);
    EXPECT_NEAR(a.rotation, c.rotation, 1e-12) << c.name;
    EXPECT_EQ(a.mirrors, c.mirrors) << c.name;
    EXPECT_NEAR(a.circle_scale, c.circle_scale, 1e-12) << c.name;
    EXPECT_NEAR(a.width_scale, c.width_scale, 1e-12) << c.name;
  }
  // A zero scale reads as circle_scale of exactly 1e-12, not 0.
  EXPECT_EQ(plane_action(scaling_matrix({0, 0}, 0)).circle_scale, 1e-12) << "circle scale is at least 1e-12";
}

TEST(PlaneAction, RecognisesCollapsingAndNonFiniteMatrices) {
  EXPECT_TRUE(collapses_plane(scaling_matrix({3, 3}, 0)));
  // Zeroing entry (1,1) of the identity sends every point onto the x axis.
  Mat4 onto_x_axis;
  onto_x_axis.at(1, 1) = 0;
  EXPECT_TRUE(collapses_plane(onto_x_axis));
  // A tiny but non-zero scale does not count as collapsing.
  EXPECT_FALSE(collapses_plane(scaling_matrix({3, 3}, 1e-6)));
  Mat4 bad;
  bad.at(0, 3) = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(is_finite(bad));
  EXPECT_TRUE(is_finite(rotation_matrix({1, 1}, 2)));
}

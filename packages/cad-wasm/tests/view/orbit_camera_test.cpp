/*
 * Checks OrbitCamera. A new camera sits at (0, 0, 10) looking at the origin with y up and a
 * quarter-pi field of view. Resetting moves it to (10, 10, 10) with z up. Orbiting turns about the
 * target in degrees at a fixed distance and stops 0.01 radian short of each pole. Zooming
 * multiplies the distance, clamped to [0.1, 10000], and refuses non-finite factors. Panning moves
 * the eye and the target together along the screen axes.
 */
#include "cad/engine/view/orbit_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cad;

namespace {

// Compares within 1e-9 because the trigonometry behind orbit and pan is not exact.
void expect_near(const Point3D& actual, const Point3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

double distance(const Point3D& a, const Point3D& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

}  // namespace

// Panning before the reset shows that the reset also discards the pan.
TEST(OrbitCamera, NewAndResetCameras) {
  OrbitCamera camera;
  EXPECT_EQ(camera.camera_json(),
            R"({"isOrtho":false,"position":{"x":0.0,"y":0.0,"z":10.0},"target":{"x":0.0,"y":0.0,"z":0.0}})");
  EXPECT_EQ(camera.up(), (Point3D{0, 1, 0}));
  EXPECT_DOUBLE_EQ(camera.field_of_view(), 0.7853981633974483);
  camera.pan3d(3, 4);
  camera.reset_camera3d();
  EXPECT_EQ(camera.position(), (Point3D{10, 10, 10}));
  EXPECT_EQ(camera.target(), (Point3D{0, 0, 0}));
  EXPECT_EQ(camera.up(), (Point3D{0, 0, 1}));
}

// Turning 90 degrees about z from (10, 10, 10) gives (-10, 10, 10), and -180 then gives (10, -10,
// 10). The distance stays √300.
TEST(OrbitCamera, OrbitTurnsAboutTheTargetInDegrees) {
  OrbitCamera camera;
  camera.reset_camera3d();
  camera.orbit3d(90, 0);
  expect_near(camera.position(), {-10, 10, 10});
  camera.orbit3d(-180, 0);
  expect_near(camera.position(), {10, -10, 10});
  EXPECT_NEAR(distance(camera.position(), camera.target()), std::sqrt(300.0), 1e-9);
}

// An elevation of 1.5607963267948965 is π/2 less 0.01, so a 200-degree pitch is clamped there. The
// up vector becomes z.
TEST(OrbitCamera, OrbitStopsShortOfThePoles) {
  OrbitCamera camera;
  camera.orbit3d(0, 200);
  const Point3D eye = camera.position();
  EXPECT_NEAR(std::atan2(eye.z, std::hypot(eye.x, eye.y)), 1.5607963267948965, 1e-12);
  EXPECT_NEAR(distance(eye, camera.target()), 10.0, 1e-12);
  EXPECT_EQ(camera.up(), (Point3D{0, 0, 1}));
  camera.orbit3d(0, -400);
  EXPECT_NEAR(std::atan2(camera.position().z, std::hypot(camera.position().x, camera.position().y)),
              -1.5607963267948965, 1e-12);
}

TEST(OrbitCamera, ZoomScalesTheDistanceWithinItsLimits) {
  struct Case {
    double factor;
    double distance;
  };
  for (const Case c : {Case{0.5, 5.0}, Case{0.0, 0.1}, Case{-3.0, 0.1}, Case{1e9, 10000.0}}) {
    OrbitCamera camera;
    ASSERT_TRUE(camera.zoom3d(c.factor));
    expect_near(camera.position(), {0, 0, c.distance});
  }
}

// A refused factor returns false and leaves the eye at its default.
TEST(OrbitCamera, ZoomRefusesAFactorThatIsNotFinite) {
  for (const double factor : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    OrbitCamera camera;
    EXPECT_FALSE(camera.zoom3d(factor));
    EXPECT_EQ(camera.position(), (Point3D{0, 0, 10}));
  }
}

// The default camera looks down -z with y up, so pan (1, 2) adds (1, 2, 0) to both the eye and the
// target.
TEST(OrbitCamera, PanMovesEyeAndTargetAlongTheScreenAxes) {
  OrbitCamera camera;
  camera.pan3d(1, 2);
  expect_near(camera.position(), {1, 2, 10});
  expect_near(camera.target(), {1, 2, 0});

  camera.reset_camera3d();
  camera.pan3d(1, 0);
  // Looking from (10, 10, 10) at the origin with z up, screen right is (-1, 1, 0) / √2.
  const double h = 1.0 / std::sqrt(2.0);
  expect_near(camera.position(), {10 - h, 10 + h, 10});
  expect_near(camera.target(), {-h, h, 0});
  camera.pan3d(0, 1);
  // Screen up is perpendicular to the view direction and to screen right.
  const double up_z = std::sqrt(2.0 / 3.0);
  // Screen up is (-1, -1, 2) / √6, so its z part is √(2/3) and each of its x and y parts is half
  // that, negated.
  expect_near(camera.target(), {-h - up_z / 2, h - up_z / 2, up_z});
}

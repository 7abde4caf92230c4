/*
 * Tests how TestRendererView maps between world and screen. The world origin starts at the
 * buffer's centre with y flipped, and pan, zoom, zoom_at and rotate each keep their fixed point.
 * screen_to_world inverts world_to_screen, and projection() lands each point where the screen
 * mapping says in clip space. A last test checks that the test scene's line and triangle arrays
 * hold whole records.
 */
#include "cad/render_webgl/test_renderer_view.h"

#include <gtest/gtest.h>

#include <numbers>

namespace cad::webgl {
namespace {

void expect_near(WorldPoint actual, WorldPoint expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST(TestRendererView, StartsWithTheWorldOriginInTheMiddle) {
  const TestRendererView view(800, 600);
  expect_near(view.world_to_screen(0, 0), {400, 300}, "origin");
  // Zoom starts at 1, so ten world units are ten pixels, and world +y moves up the screen: 300 -
  // 10 = 290.
  expect_near(view.world_to_screen(10, 10), {410, 290}, "y grows upwards in the world");
}

TEST(TestRendererView, ZoomPanAndRotationKeepTheirFixedPoints) {
  TestRendererView view(800, 600);
  view.pan(30, -20);
  const WorldPoint under_pointer = view.screen_to_world(100, 50);
  // zoom_at keeps the world point under (100, 50) in place, while zoom and rotate keep the buffer
  // centre.
  view.zoom_at(3, 100, 50);
  expect_near(view.world_to_screen(under_pointer.x, under_pointer.y), {100, 50}, "zoom_at");
  const WorldPoint centre = view.screen_to_world(400, 300);
  view.zoom(0.5);
  expect_near(view.world_to_screen(centre.x, centre.y), {400, 300}, "zoom");
  view.rotate(std::numbers::pi / 3);
  expect_near(view.world_to_screen(centre.x, centre.y), {400, 300}, "rotate");
  const WorldPoint p = view.screen_to_world(17, 230);
  expect_near(view.world_to_screen(p.x, p.y), {17, 230}, "round trip");
}

TEST(TestRendererView, ProjectionAgreesWithTheScreenMapping) {
  TestRendererView view(640, 480);
  view.zoom_at(2.5, 50, 70);
  view.rotate(0.7);
  view.pan(-12, 33);
  const ClipMatrix m = view.projection();
  for (auto [x, y] : {std::pair{0.0, 0.0}, {12.5, -3.0}, {-40.0, 77.0}}) {
    const WorldPoint s = view.world_to_screen(x, y);
    // Screen x from 0 to 640 maps to clip -1 to 1, and y is flipped, so clip y = 1 - 2y/480. The
    // matrix is read in columns: m[0], m[3], m[6] form its first row.
    EXPECT_NEAR(m[0] * x + m[3] * y + m[6], s.x * 2 / 640 - 1, 1e-5);
    EXPECT_NEAR(m[1] * x + m[4] * y + m[7], 1 - s.y * 2 / 480, 1e-5);
  }
}

TEST(TestScene, HasLinesAndTriangles) {
  const TestScene scene = build_test_scene();
  // Lines come in multiples of 12 floats and triangles in multiples of 18.
  EXPECT_EQ(scene.lines.size() % 12, 0u);
  EXPECT_EQ(scene.triangles.size() % 18, 0u);
  EXPECT_FALSE(scene.triangles.empty());
}

}  // namespace
}  // namespace cad::webgl

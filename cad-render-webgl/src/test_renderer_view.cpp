// Zoom, pan, rotation and projection of the test renderer.
#include "cad/render_webgl/test_renderer_view.h"

#include <cmath>

namespace cad::webgl {

// Resizing first clamps the size; the offsets then put the world origin at the buffer centre, so
// 800 × 600 gives offsets of 400 and 300.
TestRendererView::TestRendererView(double width, double height) {
  resize(width, height);
  offset_x_ = size_.width / 2.0;
  offset_y_ = size_.height / 2.0;
}

void TestRendererView::resize(double width, double height) { size_ = {buffer_side(width), buffer_side(height)}; }

void TestRendererView::zoom(double factor) { zoom_at(factor, size_.width / 2.0, size_.height / 2.0); }

// Keeps the world point under (sx, sy) on that pixel. With offset 400, sx 500 and factor 2, the
// offset becomes 300, and (500 − 300)/(2·scale) equals the old (500 − 400)/scale.
void TestRendererView::zoom_at(double factor, double sx, double sy) {
  if (!std::isfinite(factor) || factor <= 0 || !std::isfinite(sx) || !std::isfinite(sy)) return;
  scale_ *= factor;
  offset_x_ = sx - factor * (sx - offset_x_);
  offset_y_ = sy - factor * (sy - offset_y_);
}

void TestRendererView::pan(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  offset_x_ += dx;
  offset_y_ += dy;
}

// Rotation turns about the world origin. The offsets are therefore shifted afterwards, to bring
// the world point that was at the buffer centre back to the centre.
void TestRendererView::rotate(double radians) {
  if (!std::isfinite(radians)) return;
  const double cx = size_.width / 2.0, cy = size_.height / 2.0;
  const WorldPoint centre = screen_to_world(cx, cy);
  rotation_ += radians;
  const WorldPoint moved = world_to_screen(centre.x, centre.y);
  offset_x_ += cx - moved.x;
  offset_y_ += cy - moved.y;
}

// The exact inverse of world_to_screen: it removes offset and scale, flips y because screen y
// grows downward, then turns back by the rotation.
WorldPoint TestRendererView::screen_to_world(double sx, double sy) const {
  const double rx = (sx - offset_x_) / scale_, ry = -(sy - offset_y_) / scale_;
  const double c = std::cos(rotation_), s = std::sin(rotation_);
  return {rx * c + ry * s, -rx * s + ry * c};
}

WorldPoint TestRendererView::world_to_screen(double x, double y) const {
  const double c = std::cos(rotation_), s = std::sin(rotation_);
  const double rx = x * c - y * s, ry = x * s + y * c;
  return {rx * scale_ + offset_x_, -ry * scale_ + offset_y_};
}

// Column-major. Takes world_to_screen's pixel and maps it with x ↦ 2x/width − 1 and y ↦ 1 −
// 2y/height, all folded into one matrix.
ClipMatrix TestRendererView::projection() const {
  const double c = std::cos(rotation_), s = std::sin(rotation_);
  const double kx = 2 * scale_ / size_.width, ky = 2 * scale_ / size_.height;
  return {static_cast<float>(kx * c),
          static_cast<float>(ky * s),
          0,
          static_cast<float>(-kx * s),
          static_cast<float>(ky * c),
          0,
          static_cast<float>(2 * offset_x_ / size_.width - 1),
          static_cast<float>(1 - 2 * offset_y_ / size_.height),
          1};
}

}  // namespace cad::webgl

namespace cad::webgl {

// Builds a grid of 21 vertical and 21 horizontal lines across −100..100, one every 10 units,
// brighter on the axes. Three triangles follow, red, green and blue, each 30 units wide. Every
// vertex has 6 floats: position, then RGBA.
TestScene build_test_scene() {
  TestScene scene;
  const auto line = [&scene](float x1, float y1, float x2, float y2, float grey) {
    for (float v : {x1, y1, grey, grey, grey, 1.0f, x2, y2, grey, grey, grey, 1.0f}) scene.lines.push_back(v);
  };
  for (int i = -10; i <= 10; ++i) {
    const float at = 10.0f * i, grey = i == 0 ? 0.9f : 0.35f;
    line(at, -100, at, 100, grey);
    line(-100, at, 100, at, grey);
  }
  const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k) {
    const float x = -60.0f + 40.0f * k;
    const float corners[3][2] = {{x, 20}, {x + 30, 20}, {x + 15, 50}};
    for (const auto& c : corners) {
      for (float v : {c[0], c[1], colours[k][0], colours[k][1], colours[k][2], 1.0f}) scene.triangles.push_back(v);
    }
  }
  return scene;
}

}  // namespace cad::webgl

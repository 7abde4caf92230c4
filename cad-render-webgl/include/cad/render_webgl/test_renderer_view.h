// The view of the stand-alone test renderer: scale, offsets in device pixels
// and a rotation, with zoom and pan about screen points and the conversions
// between screen and world. Its projection maps world points to clip space.
#pragma once

#include "cad/render_webgl/view_transform.h"

namespace cad::webgl {

class TestRendererView {
 public:
  TestRendererView(double width, double height);

  void resize(double width, double height);
  void zoom(double factor);  // about the buffer centre
  void zoom_at(double factor, double sx, double sy);
  void pan(double dx, double dy);
  // Turns the view by `radians` about the buffer centre.
  void rotate(double radians);

  WorldPoint screen_to_world(double sx, double sy) const;
  WorldPoint world_to_screen(double x, double y) const;
  ClipMatrix projection() const;

  const BufferSize& size() const { return size_; }
  double scale() const { return scale_; }
  double rotation() const { return rotation_; }

 private:
  BufferSize size_;
  double scale_ = 1;
  double offset_x_ = 0;
  double offset_y_ = 0;
  double rotation_ = 0;
};

}  // namespace cad::webgl

#include <vector>

namespace cad::webgl {

// The test renderer's built-in scene in world units, as (x, y, r, g, b, a)
// vertices: a grid with its axes as lines, and a triangle of each primary
// colour.
struct TestScene {
  std::vector<float> lines;
  std::vector<float> triangles;
};
TestScene build_test_scene();

}  // namespace cad::webgl

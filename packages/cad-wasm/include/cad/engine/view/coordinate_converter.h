// A stand-alone screen/world converter with a scale and an offset and no y
// flip, exported beside the engine object for callers that keep their own
// transform. The engine's view (View2D) does not use it.
#pragma once

#include "cad/core/geometry_types.h"

namespace cad {

class CoordinateConverter {
 public:
  void set_transform(double scale, double offset_x, double offset_y) {
    scale_ = scale;
    offset_x_ = offset_x;
    offset_y_ = offset_y;
  }
  Point2D screen_to_world(double x, double y) const { return {(x - offset_x_) / scale_, (y - offset_y_) / scale_}; }
  Point2D world_to_screen(double x, double y) const { return {x * scale_ + offset_x_, y * scale_ + offset_y_}; }

 private:
  double scale_ = 1.0;
  double offset_x_ = 0.0;
  double offset_y_ = 0.0;
};

}  // namespace cad

// What a dimension draws, in drawing units: extension and dimension lines,
// filled arrowheads and where its text stands. The DXF writer puts this
// picture in the dimension's geometry block, so readers that draw the block
// show what the page shows.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "cad/core/entities.h"

namespace cad::geom {

struct DimensionPicture {
  std::vector<std::pair<Point2D, Point2D>> lines;
  std::vector<std::array<Point2D, 3>> arrows;  // tip first
  Point2D text_at;
  double text_angle = 0.0;  // radians, folded so the text never reads upside down
};

DimensionPicture dimension_picture(const DimensionEntity& dim, double arrow_size);

}  // namespace cad::geom

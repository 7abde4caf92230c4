// Projection of a point onto a segment, and the side of a line a point lies on.
#pragma once

#include "cad/core/geometry_types.h"

namespace cad::geom {

// Below this squared length a segment counts as its start point.
inline constexpr double kDegenerateSegment = 1e-12;

struct Projection {
  double t = 0.0;  // clamped to [0, 1]; 0 for a degenerate segment
  Point2D point;
};

// The nearest point of the segment to `point`.
Projection project_onto_segment(Point2D point, Point2D p0, Point2D p1, double degenerate_limit = kDegenerateSegment);

// +1 when the point lies left of the directed line p0 -> p1, -1 otherwise
// (on the line, or for a zero-length segment).
int side_of_line(Point2D point, Point2D p0, Point2D p1);

}  // namespace cad::geom

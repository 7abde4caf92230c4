// Crossings of a segment with a segment and with a circle, as trimming and
// extending look for them. No tolerance: ranges are closed and a tangent
// counts only when the discriminant is exactly zero.
#pragma once

#include <optional>
#include <vector>

#include "cad/core/geometry_types.h"

namespace cad::geom {

// Parameter s runs from 0 at a0 to 1 at a1 along A, u likewise along B.
struct SegmentHit {
  double s = 0.0;
  double u = 0.0;
  Point2D point;
};

// Nothing when the segments are parallel, collinear or degenerate
// (|cross| < parallel_limit) or when they do not meet within both closed
// ranges. Trimming and extending keep the default; hatch clipping admits
// nearer-parallel edges.
inline constexpr double kParallelLimit = 1e-10;
std::optional<SegmentHit> segment_intersection(Point2D a0, Point2D a1, Point2D b0, Point2D b1,
                                               double parallel_limit = kParallelLimit);

// A point where a segment meets a circle; t runs from 0 at p0 to 1 at p1.
struct CircleHit {
  double t = 0.0;
  Point2D point;
};

// 0, 1 or 2 hits in order of increasing t. A zero-length segment, a radius
// that is not positive or any non-finite input gives none.
std::vector<CircleHit> segment_circle_intersections(Point2D p0, Point2D p1, Point2D center, double radius);

}  // namespace cad::geom

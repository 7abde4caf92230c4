/*
 * Finds where two segments cross, or where a segment meets a circle, giving each hit's parameter
 * along the inputs, and nothing or an empty list for parallel, degenerate or non-finite input.
 */
#include "cad/geom/intersect.h"

#include <cmath>

#include "cad/geom/vec.h"

namespace cad::geom {

std::optional<SegmentHit> segment_intersection(Point2D a0, Point2D a1, Point2D b0, Point2D b1,
                                               double parallel_limit) {
  const Point2D d = a1 - a0;
  const Point2D e = b1 - b0;
  const double denom = cross(d, e);
  // Also catches non-finite input: a NaN never passes the comparison below.
  if (!(std::fabs(denom) >= parallel_limit) || !std::isfinite(denom)) return std::nullopt;
  const Point2D w = b0 - a0;
  // Solving a0 + s·d = b0 + u·e gives s along a (0 at a0) and u along b; e.g. (0,0)→(2,0) against
  // (1,−1)→(1,1): denom 4, s = u = 0.5, point (1,0).
  const double u = cross(w, d) / denom;
  const double s = cross(w, e) / denom;
  if (!(u >= 0.0 && u <= 1.0 && s >= 0.0 && s <= 1.0)) return std::nullopt;
  const Point2D point = a0 + d * s;
  if (!is_finite(point)) return std::nullopt;
  return SegmentHit{s, u, point};
}

std::vector<CircleHit> segment_circle_intersections(Point2D p0, Point2D p1, Point2D center, double radius) {
  std::vector<CircleHit> hits;
  if (!is_finite(p0) || !is_finite(p1) || !is_finite(center) || !(radius > 0.0) || !std::isfinite(radius)) return hits;
  const Point2D d = p1 - p0;
  const Point2D f = p0 - center;
  const double a = dot(d, d);
  if (!(a > 0.0)) return hits;  // a point, not a segment: its t would be 0/0
  const double b = 2.0 * dot(d, f);
  const double c = dot(f, f) - radius * radius;
  // The roots of |f + t·d|² = r² in t; a negative discriminant means the line misses the circle.
  const double disc = b * b - 4.0 * a * c;
  if (!(disc >= 0.0) || !std::isfinite(disc)) return hits;

  auto keep = [&](double t) {
    if (t >= 0.0 && t <= 1.0) hits.push_back({t, p0 + d * t});
  };
  if (disc == 0.0) {
    keep(-b / (2.0 * a));
  } else {
    const double root = std::sqrt(disc);
    keep((-b - root) / (2.0 * a));
    keep((-b + root) / (2.0 * a));
  }
  return hits;
}

}  // namespace cad::geom

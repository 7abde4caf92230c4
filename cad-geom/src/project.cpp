#include "cad/geom/project.h"

#include <algorithm>

#include "cad/geom/vec.h"

namespace cad::geom {

Projection project_onto_segment(Point2D point, Point2D p0, Point2D p1, double degenerate_limit) {
  const Point2D d = p1 - p0;
  const double len2 = dot(d, d);
  if (!(len2 >= degenerate_limit)) return {0.0, p0};
  const double t = std::clamp(dot(point - p0, d) / len2, 0.0, 1.0);
  return {t, p0 + d * t};
}

int side_of_line(Point2D point, Point2D p0, Point2D p1) {
  // The sign of (P - M)·n with n the left normal; the normal's length does not
  // change the sign, so no division is needed and a zero-length segment
  // falls to the right side instead of dividing by zero.
  const Point2D mid = (p0 + p1) * 0.5;
  const Point2D d = p1 - p0;
  const Point2D left_normal{-d.y, d.x};
  return dot(point - mid, left_normal) > 0.0 ? 1 : -1;
}

}  // namespace cad::geom

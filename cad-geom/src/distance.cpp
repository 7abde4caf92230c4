/*
 * Planar distances from a point to a segment, circle, arc, polyline and box, ignoring z
 * throughout.
 */
#include "cad/geom/distance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/geom/angles.h"
#include "cad/geom/vec.h"

namespace cad::geom {

double point_segment_distance(Point2D point, Point2D p0, Point2D p1, double degenerate_limit) {
  return distance(point, project_onto_segment(point, p0, p1, degenerate_limit).point);
}

double point_circle_distance(Point2D point, Point2D center, double radius) {
  // Absolute, so inside and outside count alike; a point at the centre lies one radius away.
  return std::fabs(distance(point, center) - radius);
}

// Within the angular range the circle is nearest; outside it the nearer end point is.
double point_arc_distance(Point2D point, Point2D center, double radius, double start_angle, double end_angle) {
  const double start = normalize_angle(start_angle);
  const double end = normalize_angle(end_angle);
  if (angle_in_arc(point_angle(center, point), start, end)) return point_circle_distance(point, center, radius);
  const Point2D start_point{center.x + radius * std::cos(start_angle), center.y + radius * std::sin(start_angle)};
  const Point2D end_point{center.x + radius * std::cos(end_angle), center.y + radius * std::sin(end_angle)};
  return std::min(distance(point, start_point), distance(point, end_point));
}

double point_polyline_distance(Point2D point, const std::vector<Point3D>& vertices, bool closed,
                               double degenerate_limit) {
  // Infinity on no vertices lets callers take a minimum without a special case.
  if (vertices.empty()) return std::numeric_limits<double>::infinity();
  if (vertices.size() == 1) return distance(point, to_2d(vertices.front()));
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
    best = std::min(best, point_segment_distance(point, to_2d(vertices[i]), to_2d(vertices[i + 1]), degenerate_limit));
  // The closing segment needs three vertices, since with two it would repeat the only segment.
  if (closed && vertices.size() >= 3)
    best = std::min(best,
                    point_segment_distance(point, to_2d(vertices.back()), to_2d(vertices.front()), degenerate_limit));
  return best;
}

double point_box_distance(Point2D point, const Box3& box) {
  // Each gap is zero when the point lies within that axis's range of the box.
  const double dx = std::max({0.0, box.min.x - point.x, point.x - box.max.x});
  const double dy = std::max({0.0, box.min.y - point.y, point.y - box.max.y});
  return std::hypot(dx, dy);
}

}  // namespace cad::geom

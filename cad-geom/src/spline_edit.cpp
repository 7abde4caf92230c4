/*
 * Edits a spline's control points and keeps its weights and knots in step. Adding inserts the
 * point between the two neighbours of the nearest control-polygon leg; removing erases by index.
 * Both then rebuild the knots as a clamped uniform vector.
 */
#include "cad/geom/spline_edit.h"

#include <limits>

#include "cad/geom/distance.h"

namespace cad::geom {

void rebuild_spline_knots(Spline& spline) {
  const std::size_t n = spline.control_points.size(), p = spline.degree;
  // With no more points than the degree no valid vector exists, so the old knots stay. For degree
  // 3 and 6 points: spans is 3, giving four 0s, 1/3, 2/3 and four 1s, which is 10 = 6 + 3 + 1.
  if (n <= p) return;
  std::vector<double> knots(p + 1, 0.0);
  const std::size_t spans = n - p;
  for (std::size_t k = 1; k < spans; ++k) knots.push_back(static_cast<double>(k) / static_cast<double>(spans));
  knots.insert(knots.end(), p + 1, 1.0);
  spline.knots = std::move(knots);
}

std::size_t add_spline_control_point(Spline& spline, Point2D point) {
  auto& cp = spline.control_points;
  // With fewer than two points there is no leg, so the point is appended.
  std::size_t at = cp.size();
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < cp.size(); ++i) {
    const double d = point_segment_distance(point, {cp[i].x, cp[i].y}, {cp[i + 1].x, cp[i + 1].y});
    if (d < best) best = d, at = i + 1;
  }
  const auto pos = static_cast<std::ptrdiff_t>(at);
  cp.insert(cp.begin() + pos, Point3D{point.x, point.y, 0});
  if (!spline.weights.empty() && at <= spline.weights.size()) spline.weights.insert(spline.weights.begin() + pos, 1.0);
  rebuild_spline_knots(spline);
  return at;
}

// index must name an existing control point.
void remove_spline_control_point(Spline& spline, std::size_t index) {
  const auto pos = static_cast<std::ptrdiff_t>(index);
  spline.control_points.erase(spline.control_points.begin() + pos);
  if (index < spline.weights.size()) spline.weights.erase(spline.weights.begin() + pos);
  rebuild_spline_knots(spline);
}

}  // namespace cad::geom

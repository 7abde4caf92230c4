/*
 * Radian angle helpers kept in [0, 2π): normalising, a point's direction from a centre, membership
 * in a counter-clockwise arc that may wrap past zero, and the full-circle test.
 */
#include "cad/geom/angles.h"

#include <cmath>

namespace cad::geom {

double normalize_angle(double angle) {
  // Infinite or NaN input maps to 0.
  if (!std::isfinite(angle)) return 0.0;
  // fmod keeps the sign, so -π/2 stays -π/2 until 2π lifts it to 3π/2.
  double r = std::fmod(angle, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  // A tiny negative remainder lifts to exactly 2π, which lies outside the range.
  return r >= kTwoPi ? 0.0 : r;
}

double point_angle(Point2D center, Point2D point) {
  double a = std::atan2(point.y - center.y, point.x - center.x);
  if (a < 0.0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}

bool angle_in_arc(double angle, double start, double end) {
  if (end > start) return start <= angle && angle <= end;
  // Wrapping arc: start 3π/2, end π/2 accepts 0. Equal start and end accept every angle.
  return angle >= start || angle <= end;
}

bool is_full_circle_sweep(double start_angle, double end_angle) {
  // Normalising first makes 0 and 2π a full circle.
  return std::fabs(normalize_angle(start_angle) - normalize_angle(end_angle)) < 1e-12;
}

}  // namespace cad::geom

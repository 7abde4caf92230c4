// The arc a polyline segment follows when its start vertex carries a bulge:
// the bulge is the tangent of a quarter of the signed sweep, positive when
// the arc turns counter-clockwise from start to end.
#pragma once

#include <cmath>
#include <optional>

#include "cad/geom/vec.h"

namespace cad::geom {

// Below this a bulge draws a straight segment.
inline constexpr double kStraightBulge = 1e-12;

struct BulgeArc {
  Point2D center;
  double radius = 0.0;
  double sweep = 0.0;  // signed, radians
};

// Nothing for a straight segment (a bulge below 1e-12 or a chord below 1e-12).
inline std::optional<BulgeArc> bulge_arc(Point2D start, Point2D end, double bulge) {
  const Point2D d = end - start;
  const double chord = length(d);
  if (!(std::fabs(bulge) >= kStraightBulge) || !(chord >= 1e-12)) return std::nullopt;
  // Signed distance from the chord's midpoint to the centre, to the left.
  const double h = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
  const Point2D center = (start + end) * 0.5 + Point2D{-d.y, d.x} * (h / chord);
  return BulgeArc{center, distance(start, center), 4 * std::atan(bulge)};
}

}  // namespace cad::geom

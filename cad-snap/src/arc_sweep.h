// Points of an arc by angle, and whether a point's direction lies on its sweep.
#pragma once

#include <cmath>

#include "cad/core/entities.h"
#include "cad/geom/angles.h"
#include "cad/geom/vec.h"

namespace cad::snap_detail {

inline Point2D point_at_angle(Point2D center, double radius, double angle) {
  return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

// Whether the direction from the arc's centre to `point` lies on the
// counter-clockwise sweep from the start angle to the end angle.
inline bool on_arc_sweep(const Arc& arc, Point2D point) {
  return geom::angle_in_arc(geom::point_angle(geom::to_2d(arc.center), point), geom::normalize_angle(arc.start_angle),
                            geom::normalize_angle(arc.end_angle));
}

// The angle halfway along the sweep. Measured along the sweep rather than as
// the mean of the stored angles, so an arc that crosses angle 0 (say from
// 350° to 10°) has its midpoint on the arc (0°), not opposite it (180°).
inline double arc_mid_angle(const Arc& arc) {
  double sweep = geom::normalize_angle(arc.end_angle - arc.start_angle);
  if (geom::is_full_circle_sweep(arc.start_angle, arc.end_angle)) sweep = geom::kTwoPi;
  return arc.start_angle + sweep / 2.0;
}

}  // namespace cad::snap_detail

// The curves as the screen draws them, for what has to agree with the picture
// (extents, picks): the points of a spline's drawn curve and the box of a
// circular or elliptic sweep.
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/core/geometry_types.h"

namespace cad {

// The drawn curve of a spline: a uniform Catmull-Rom curve through its
// control points (its fit points when it has fewer than two), 16 samples a
// span; fewer than three points are drawn as they are.
std::vector<Point2D> drawn_spline_points(const Spline& spline);

// The points that bound the counter-clockwise sweep from `start` to `end`
// (radians) on the ellipse centre + a·cos t + b·sin t: its two ends and the
// curve's leftmost, rightmost, lowest and highest points that lie on it. Equal
// ends (after folding into one turn) sweep the whole curve. A circular arc of
// radius r is the case a = (r, 0), b = (0, r).
std::vector<Point2D> sweep_extremes(Point2D centre, Point2D a, Point2D b, double start, double end);

}  // namespace cad

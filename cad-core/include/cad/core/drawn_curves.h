// The curves as the screen draws them, for what has to agree with the picture
// (extents, picks): the points of a spline's drawn curve and the box of a
// circular or elliptic sweep.
#pragma once

#include <array>
#include <vector>

#include "cad/core/entities.h"
#include "cad/core/geometry_types.h"

namespace cad {

// The drawn curve of a spline. With two or more control points: the
// (rational) B-spline of its degree, knots and weights (a knot vector that
// does not fit its points is taken as clamped uniform), sampled until each
// chord lies within a ten-thousandth of the control points' spread of the
// curve. Without: a uniform Catmull-Rom curve through its fit points, 16
// samples a span, fewer than three points drawn as they are.
std::vector<Point2D> drawn_spline_points(const Spline& spline);

// The edges a 3D face shows, as segments: pt1-pt2, pt2-pt3, pt3-pt4, pt4-pt1
// (a face without pt4 closes pt3-pt1), without the ones its invisible-edge
// bits hide and without those of zero length (a triangle's repeated corner).
std::vector<std::array<Point2D, 2>> drawn_face_edges(const SolidEntity& face);

// The points that bound the counter-clockwise sweep from `start` to `end`
// (radians) on the ellipse centre + a·cos t + b·sin t: its two ends and the
// curve's leftmost, rightmost, lowest and highest points that lie on it. Equal
// ends (after folding into one turn) sweep the whole curve. A circular arc of
// radius r is the case a = (r, 0), b = (0, r).
std::vector<Point2D> sweep_extremes(Point2D centre, Point2D a, Point2D b, double start, double end);

}  // namespace cad

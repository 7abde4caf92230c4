// Control-point edits of a spline record: SPLINEDIT adds, deletes and
// regrades control points, and the knots follow.
#pragma once

#include <cstddef>

#include "cad/core/entities.h"

namespace cad::geom {

// Clamped and uniform for the control points and degree: degree + 1 zeros,
// evenly spaced interior knots, degree + 1 ones. Left as it is when there
// are no more control points than the degree.
void rebuild_spline_knots(Spline& spline);

// Between the two consecutive control points whose leg passes nearest to
// the point (appended with fewer than two); a weight of 1 joins the
// weights when the spline has them; the knots are rebuilt. Answers the new
// point's index.
std::size_t add_spline_control_point(Spline& spline, Point2D point);

// The control point and its weight; the knots are rebuilt.
void remove_spline_control_point(Spline& spline, std::size_t index);

}  // namespace cad::geom

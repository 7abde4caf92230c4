// Angles about a centre and the test of an angle against an arc's sweep.
// Angles are radians, counter-clockwise from +x; normalised ones lie in [0, 2π).
#pragma once

#include <numbers>

#include "cad/core/geometry_types.h"

namespace cad::geom {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

inline constexpr double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The floating remainder by 2π, lifted into [0, 2π) when negative.
// A non-finite angle has no direction and is answered as 0.
double normalize_angle(double angle);

// Direction of point - centre in [0, 2π); 0 when the two coincide.
double point_angle(Point2D center, Point2D point);

// Whether `angle` lies on the counter-clockwise sweep from `start` to `end`
// (all three normalised). A sweep whose end does not exceed its start
// crosses angle 0.
bool angle_in_arc(double angle, double start, double end);

// An arc whose normalised start and end differ by less than 1e-12 is a
// whole circle where a command treats it so.
bool is_full_circle_sweep(double start_angle, double end_angle);

}  // namespace cad::geom

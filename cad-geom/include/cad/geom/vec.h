// Plane vector arithmetic on points in drawing units. The planar primitives
// work on x and y only; a stored z is carried by the entities, never read here.
#pragma once

#include <cmath>

#include "cad/core/geometry_types.h"

namespace cad::geom {

inline Point2D to_2d(const Point3D& p) { return {p.x, p.y}; }
inline Point3D to_3d(Point2D p) { return {p.x, p.y, 0.0}; }

inline Point2D operator+(Point2D a, Point2D b) { return {a.x + b.x, a.y + b.y}; }
inline Point2D operator-(Point2D a, Point2D b) { return {a.x - b.x, a.y - b.y}; }
inline Point2D operator*(Point2D a, double k) { return {a.x * k, a.y * k}; }

inline double dot(Point2D a, Point2D b) { return a.x * b.x + a.y * b.y; }
// z of the three-dimensional cross product: positive when b turns left of a.
inline double cross(Point2D a, Point2D b) { return a.x * b.y - a.y * b.x; }
inline double length(Point2D a) { return std::hypot(a.x, a.y); }
inline double distance(Point2D a, Point2D b) { return length(b - a); }

// The point at t along a to b, z included.
inline Point3D lerp(const Point3D& a, const Point3D& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

inline bool is_finite(Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool is_finite(const Point3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace cad::geom

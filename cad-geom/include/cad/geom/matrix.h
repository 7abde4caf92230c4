// 4 x 4 affine matrices (row-major) that place entities: arrays, alignment,
// block explosion, pasting and the rotate, scale and mirror edits.
#pragma once

#include <array>
#include <optional>

#include "cad/core/geometry_types.h"

namespace cad::geom {

struct Mat4 {
  // m[4 * row + column]; translation in m[3], m[7], m[11].
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  double at(int row, int column) const { return m[4 * row + column]; }
  double& at(int row, int column) { return m[4 * row + column]; }
  bool operator==(const Mat4&) const = default;
};

// a · b: b applies first.
Mat4 mat4_mul(const Mat4& a, const Mat4& b);

Mat4 translation_matrix(double dx, double dy, double dz = 0.0);
// Counter-clockwise by `angle` radians about `base`.
Mat4 rotation_matrix(Point2D base, double angle);
// Uniform by `factor` about `base`; a negative factor turns through base.
Mat4 scaling_matrix(Point2D base, double factor);
// Reflection across the line through p1 and p2; nothing when they coincide.
std::optional<Mat4> mirror_matrix(Point2D p1, Point2D p2);

Point3D apply_point(const Mat4& m, const Point3D& p);
// The linear part only, for directions and axes.
Point3D apply_vector(const Mat4& m, const Point3D& v);

// What a matrix does to the plane, as entity transforms read it.
struct PlaneAction {
  double rotation = 0.0;      // atan2(m10, m00)
  bool mirrors = false;       // negative 2 x 2 determinant
  double circle_scale = 1.0;  // mean length of the transformed x and y axes, at least 1e-12
  double width_scale = 1.0;   // length of the transformed x axis
};
PlaneAction plane_action(const Mat4& m);

bool is_finite(const Mat4& m);
// True when the matrix squashes the plane onto a line or a point.
bool collapses_plane(const Mat4& m);

}  // namespace cad::geom

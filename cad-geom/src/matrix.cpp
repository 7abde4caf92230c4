/*
 * Builds 4x4 affine matrices for plane edits and applies them to points and vectors. Rotation,
 * scaling and mirroring are each composed as translate(base) · M · translate(-base), so the base
 * point stays put. plane_action and collapses_plane tell how a matrix acts in the XY plane, for
 * entities that store angles, radii and widths.
 */
#include "cad/geom/matrix.h"

#include <algorithm>
#include <cmath>

namespace cad::geom {

// out(r, c) = sum over k of a(r, k) · b(k, c); in the product, b acts on a point first, then a.
Mat4 mat4_mul(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
      out.at(r, c) = sum;
    }
  return out;
}

Mat4 translation_matrix(double dx, double dy, double dz) {
  Mat4 m;
  m.at(0, 3) = dx;
  m.at(1, 3) = dy;
  m.at(2, 3) = dz;
  return m;
}

Mat4 rotation_matrix(Point2D base, double angle) {
  Mat4 r;
  const double c = std::cos(angle), s = std::sin(angle);
  r.at(0, 0) = c;
  r.at(0, 1) = -s;
  r.at(1, 0) = s;
  r.at(1, 1) = c;
  // Counter-clockwise for a positive angle; read right to left, the base is moved to the origin,
  // turned and moved back.
  return mat4_mul(translation_matrix(base.x, base.y), mat4_mul(r, translation_matrix(-base.x, -base.y)));
}

Mat4 scaling_matrix(Point2D base, double factor) {
  Mat4 s;
  // z is scaled with x and y.
  s.at(0, 0) = s.at(1, 1) = s.at(2, 2) = factor;
  return mat4_mul(translation_matrix(base.x, base.y), mat4_mul(s, translation_matrix(-base.x, -base.y)));
}

std::optional<Mat4> mirror_matrix(Point2D p1, Point2D p2) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double len2 = dx * dx + dy * dy;
  // A mirror line shorter than 1e-10, or non-finite, is refused; the negated test also catches
  // NaN.
  if (!(len2 >= 1e-20) || !std::isfinite(len2)) return std::nullopt;
  // Q' = P1 + 2 ((Q - P1)·d / d·d) d - (Q - P1): linear part 2 d dᵀ / d·d - I.
  Mat4 f;
  // Example: for p1 to p2 along (1, 0), f(0,0) = 1, f(1,1) = -1 and f(0,1) = 0, so y changes sign.
  f.at(0, 0) = 2.0 * dx * dx / len2 - 1.0;
  f.at(0, 1) = 2.0 * dx * dy / len2;
  f.at(1, 0) = f.at(0, 1);
  f.at(1, 1) = 2.0 * dy * dy / len2 - 1.0;
  return mat4_mul(translation_matrix(p1.x, p1.y), mat4_mul(f, translation_matrix(-p1.x, -p1.y)));
}

// The bottom row is ignored: the matrix is taken as affine.
Point3D apply_point(const Mat4& m, const Point3D& p) {
  return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
          m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
          m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

// The translation column is left out, so moves do not change directions.
Point3D apply_vector(const Mat4& m, const Point3D& v) {
  return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
          m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
          m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
}

// rotation is the angle of the image of the x axis; mirrors holds when the XY determinant is
// negative; circle_scale averages the lengths of the images of the x and y axes, floored at 1e-12;
// width_scale is the length of the image of the x axis, z included.
PlaneAction plane_action(const Mat4& m) {
  const double m00 = m.at(0, 0), m01 = m.at(0, 1), m10 = m.at(1, 0), m11 = m.at(1, 1), m20 = m.at(2, 0);
  PlaneAction action;
  action.rotation = std::atan2(m10, m00);
  action.mirrors = m00 * m11 < m10 * m01;
  action.circle_scale = std::max((std::hypot(m00, m10) + std::hypot(m01, m11)) / 2.0, 1e-12);
  action.width_scale = std::sqrt(m00 * m00 + m10 * m10 + m20 * m20);
  return action;
}

bool is_finite(const Mat4& m) {
  return std::all_of(m.m.begin(), m.m.end(), [](double v) { return std::isfinite(v); });
}

bool collapses_plane(const Mat4& m) {
  // SCALE refuses factors below 1e-12, whose determinant is 1e-24.
  return !(std::fabs(m.at(0, 0) * m.at(1, 1) - m.at(0, 1) * m.at(1, 0)) >= 1e-24);
}

}  // namespace cad::geom

#include "cad/snap/pointer_constraint.h"

#include <cmath>

#include "cad/geom/vec.h"
#include "sysvar_read.h"
#include "cad/geom/angles.h"

namespace cad {
namespace {
using geom::operator+;
using geom::operator-;
using geom::operator*;

using snap_detail::sysvar_bit;
using snap_detail::sysvar_integer;
using snap_detail::sysvar_number;

using geom::kRadiansPerDegree;

// The grid's rotation in radians: an isometric angle chosen by SNAPISOPAIR
// in isometric mode (SNAPMODE bit 5), else SNAPANG.
double grid_angle(const SysvarTable& vars) {
  if (sysvar_bit(vars, "SNAPMODE", 5)) {
    switch (sysvar_integer(vars, "SNAPISOPAIR").value_or(0)) {
      case 1: return 150.0 * kRadiansPerDegree;
      case 2: return 270.0 * kRadiansPerDegree;
      default: return 30.0 * kRadiansPerDegree;
    }
  }
  return sysvar_number(vars, "SNAPANG").value_or(0.0);
}

Point2D apply_ortho(Point2D p, Point2D last) {
  if (std::fabs(p.x - last.x) > std::fabs(p.y - last.y)) return {p.x, last.y};
  return {last.x, p.y};
}

// The projection of `p` on the ray from `last` at the multiple of the
// increment nearest to p's direction; nothing when no usable increment.
std::optional<Point2D> apply_polar(const SysvarTable& vars, Point2D p, Point2D last) {
  const double increment = sysvar_number(vars, "POLARANG").value_or(90.0);
  if (!(increment > 0.0)) return std::nullopt;
  double direction = std::atan2(p.y - last.y, p.x - last.x) / kRadiansPerDegree;
  if (direction < 0.0) direction += 360.0;
  const double snapped = std::round(direction / increment) * increment * kRadiansPerDegree;
  const Point2D dir{std::cos(snapped), std::sin(snapped)};
  const Point2D projected = last + dir * geom::dot(p - last, dir);
  if (!geom::is_finite(projected)) return std::nullopt;
  return projected;
}

}  // namespace

Point2D apply_grid_snap(const SysvarTable& vars, Point2D raw) {
  if (!sysvar_bit(vars, "SNAPMODE", 0)) return raw;
  const double unit = sysvar_number(vars, "SNAPUNIT").value_or(1.0);
  // A zero or negative unit names no grid; dividing by it would give
  // infinities and NaN.
  if (!(unit > 0.0)) return raw;
  const Point2D base{sysvar_number(vars, "SNAPBASE_X").value_or(0.0), sysvar_number(vars, "SNAPBASE_Y").value_or(0.0)};
  const double phi = grid_angle(vars);
  const double c = std::cos(phi), s = std::sin(phi);
  const Point2D d = raw - base;
  const double u = unit * std::round((d.x * c + d.y * s) / unit);
  const double v = unit * std::round((d.y * c - d.x * s) / unit);
  const Point2D snapped{base.x + u * c - v * s, base.y + u * s + v * c};
  return geom::is_finite(snapped) ? snapped : raw;
}

ConstrainedPoint constrain_pointer(const SysvarTable& vars, Point2D raw, std::optional<Point2D> last_point) {
  ConstrainedPoint out{apply_grid_snap(vars, raw)};
  const bool ortho = sysvar_number(vars, "ORTHOMODE").value_or(0.0) != 0.0;
  if (last_point) {
    if (ortho) {
      out.point = apply_ortho(out.point, *last_point);
    } else if (sysvar_bit(vars, "POLARMODE", 0)) {
      if (auto projected = apply_polar(vars, out.point, *last_point)) {
        out.point = *projected;
        out.polar_applied = true;
      }
    }
  }
  out.ortho_applied = ortho && (out.point.x != raw.x || out.point.y != raw.y);
  return out;
}

}  // namespace cad

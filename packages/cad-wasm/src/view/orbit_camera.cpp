/*
 * Moves a 3D camera kept as an eye position, a target and an up vector. Orbiting turns the eye
 * about the target in spherical coordinates and keeps its distance. Panning shifts the eye and the
 * target together along the screen's right and up directions. Zooming changes only the eye's
 * distance along the line of sight. camera_json reports the position, the target and the ortho
 * flag.
 */
#include "cad/engine/view/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "cad/engine/json_text.h"

namespace cad {
namespace {

// Below this length a direction is taken as undefined.
constexpr double kDegenerateLength = 1e-15;
// π/180.
constexpr double kRadiansPerDegree = 0.017453292519943295;

Point3D operator+(Point3D a, Point3D b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3D operator-(Point3D a, Point3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3D operator*(double s, Point3D v) { return {s * v.x, s * v.y, s * v.z}; }
double length(Point3D v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Point3D cross(Point3D a, Point3D b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Point3D normalised_or(Point3D v, Point3D fallback) {
  const double len = length(v);
  // A unit vector, or the fallback when the length is too small to divide by.
  return len > kDegenerateLength ? (1.0 / len) * v : fallback;
}

Json point_json(Point3D p) { return Json{{"x", p.x}, {"y", p.y}, {"z", p.z}}; }

}  // namespace

void OrbitCamera::orbit3d(double d_azimuth_deg, double d_elevation_deg) {
  const Point3D d = position_ - target_;
  // Azimuth is measured in the xy-plane and elevation above it, both in radians.
  const double azimuth = std::atan2(d.y, d.x);
  const double elevation = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y));
  const double r = length(d);
  // The step is clamped to the class's elevation limits, whatever size of step is given.
  const double new_elevation =
      std::clamp(elevation + d_elevation_deg * kRadiansPerDegree, kMinElevation, kMaxElevation);
  const double new_azimuth = azimuth + d_azimuth_deg * kRadiansPerDegree;
  // For an eye at (10,10,10) about the origin: r ≈ 17.32, azimuth 45°, elevation ≈ 35.26°; adding
  // 45° of azimuth puts the eye at (0, 14.14, 10), with the distance unchanged.
  position_ = target_ + r * Point3D{std::cos(new_elevation) * std::cos(new_azimuth),
                                    std::cos(new_elevation) * std::sin(new_azimuth), std::sin(new_elevation)};
  // Up is reset to +z after every orbit, and any earlier up is dropped.
  up_ = {0.0, 0.0, 1.0};
}

void OrbitCamera::pan3d(double dx, double dy) {
  const Point3D forward = normalised_or(target_ - position_, {0.0, 0.0, -1.0});
  // When forward is parallel to up, the cross product is zero and right falls back to +x.
  const Point3D right = normalised_or(cross(forward, up_), {1.0, 0.0, 0.0});
  // Up is recomputed from right and forward, so a pan moves in the screen plane even when up_ is
  // not square to the view.
  const Point3D camera_up = normalised_or(cross(right, forward), {0.0, 1.0, 0.0});
  const Point3D shift = dx * right + dy * camera_up;
  position_ = position_ + shift;
  target_ = target_ + shift;
}

bool OrbitCamera::zoom3d(double factor) {
  // NaN would put the eye nowhere for good; an infinite factor is no zoom.
  if (!std::isfinite(factor)) return false;
  const Point3D to_target = target_ - position_;
  const double d = length(to_target);
  // With the eye on the target the direction is taken as -z, so the eye is placed above the
  // target.
  const Point3D u = d > kDegenerateLength ? (1.0 / d) * to_target : Point3D{0.0, 0.0, -1.0};
  // The factor scales the current distance: 20 with factor 0.5 gives 10, which is then clamped
  // into the class's distance limits.
  const double distance = std::clamp(factor * d, kMinDistance, kMaxDistance);
  position_ = target_ - distance * u;
  return true;
}

void OrbitCamera::reset_camera3d() {
  position_ = {10.0, 10.0, 10.0};
  target_ = {0.0, 0.0, 0.0};
  up_ = {0.0, 0.0, 1.0};
}

std::string OrbitCamera::camera_json() const {
  return json_text(Json{{"position", point_json(position_)}, {"target", point_json(target_)}, {"isOrtho", is_ortho_}});
}

}  // namespace cad

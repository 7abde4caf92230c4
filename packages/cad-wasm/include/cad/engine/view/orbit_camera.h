// The 3D orbit camera the engine keeps beside the 2D view: an eye circling a
// target. The engine stores and answers it; no drawing path reads it yet, so
// the projection values are kept only to be reported.
#pragma once

#include <numbers>
#include <string>

#include "cad/core/geometry_types.h"

namespace cad {

class OrbitCamera {
 public:
  // Just short of straight up or down, where the azimuth would be undefined.
  static constexpr double kMaxElevation = std::numbers::pi / 2.0 - 0.01;
  static constexpr double kMinElevation = -kMaxElevation;
  static constexpr double kMinDistance = 0.1;
  static constexpr double kMaxDistance = 10000.0;

  // --- engine operations (angles in degrees) --------------------------------
  void orbit3d(double d_azimuth_deg, double d_elevation_deg);
  // Moves eye and target together along the camera's right and up axes.
  void pan3d(double dx, double dy);
  // Scales the eye's distance from the target, kept within the distance
  // limits. A factor that is not finite is refused: nothing changes, false.
  bool zoom3d(double factor);
  void reset_camera3d();
  // {"isOrtho","position":{"x","y","z"},"target":{"x","y","z"}}
  std::string camera_json() const;

  const Point3D& position() const { return position_; }
  const Point3D& target() const { return target_; }
  const Point3D& up() const { return up_; }
  double field_of_view() const { return field_of_view_; }
  double near_plane() const { return near_; }
  double far_plane() const { return far_; }
  double ortho_size() const { return ortho_size_; }
  bool is_ortho() const { return is_ortho_; }

 private:
  Point3D position_{0.0, 0.0, 10.0};
  Point3D target_{0.0, 0.0, 0.0};
  Point3D up_{0.0, 1.0, 0.0};
  double field_of_view_ = std::numbers::pi / 4.0;
  double near_ = 0.1;
  double far_ = 1000.0;
  double ortho_size_ = 10.0;
  bool is_ortho_ = false;
};

}  // namespace cad

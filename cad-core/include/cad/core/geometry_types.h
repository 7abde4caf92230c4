// Plain geometric values shared by every engine library: points and boxes in
// drawing units (64-bit floating point).
#pragma once

namespace cad {

struct Point2D {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Point2D&) const = default;
};

struct Point3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  bool operator==(const Point3D&) const = default;
};

// Axis-aligned box. A box built from no points is the zero box.
struct Box3 {
  Point3D min;
  Point3D max;
  bool operator==(const Box3&) const = default;
};

}  // namespace cad

// A drawing point as the page reads it: {"x","y"} (z is never shown). Every
// answer that carries a point writes it through here.
#pragma once

#include "cad/core/geometry_types.h"
#include "cad/engine/json_text.h"

namespace cad {

// Built key by key: cheaper than an initializer list, and display lists
// write one per vertex.
inline Json point_json(double x, double y) {
  Json p = Json::object();
  p["x"] = x;
  p["y"] = y;
  return p;
}
inline Json point_json(const Point2D& p) { return point_json(p.x, p.y); }
inline Json point_json(const Point3D& p) { return point_json(p.x, p.y); }

}  // namespace cad

// Pieces shared by the record builders: points as {"x","y"} objects (z is
// never shown) and the keys of the kinds with a builder of their own.
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/core/json_text.h"
#include "cad/engine/display/display_context.h"

namespace cad::display {

inline Json point_json(double x, double y) {
  Json p = Json::object();
  p["x"] = x;
  p["y"] = y;
  return p;
}
inline Json point_json(const Point3D& p) { return point_json(p.x, p.y); }
inline Json point_json(const Point2D& p) { return point_json(p.x, p.y); }

inline Json points_json(const std::vector<Point3D>& points) {
  Json list = Json::array();
  for (const Point3D& p : points) list.push_back(point_json(p));
  return list;
}

// dimType, the measured points, the style's colours and sizes.
void add_dimension_keys(const DisplayContext& ctx, const DimensionEntity& dim, Json& keys);

// {"type","vertices","inverted"} of a clip polygon, or null when it has fewer
// than 2 vertices (then the reference is not clipped).
Json clip_boundary_json(const std::vector<Point3D>& clip);

}  // namespace cad::display

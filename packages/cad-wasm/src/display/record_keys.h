// Pieces shared by the record builders: point lists as arrays of {"x","y"}
// objects and the keys of the kinds with a builder of their own.
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/engine/json_text.h"
#include "cad/engine/display/display_context.h"
#include "cad/engine/point_json.h"

namespace cad::display {

inline Json points_json(const std::vector<Point3D>& points) {
  Json list = Json::array();
  for (const Point3D& p : points) list.push_back(point_json(p));
  return list;
}

// dimType, the measured points, the style's colours and sizes.
void add_dimension_keys(const DisplayContext& ctx, const DimensionEntity& dim, Json& keys);

// A hatch record holds at most this many pattern segments; a hatch with more
// is drawn filled.
inline constexpr std::size_t kMaxRecordPatternSegments = 50'000;

// boundaries, pattern, patternScale, patternAngleDeg, hatchStyle, areaLoops
// (indices of the loops whose even-odd area is hatched), solidFill and
// patternSegments (x1, y1, x2, y2 of each clipped pattern line, one flat list).
void add_hatch_keys(const Hatch& hatch, Json& keys);

// {"type","vertices","inverted"} of a clip polygon, or null when it has fewer
// than 2 vertices (then the reference is not clipped).
Json clip_boundary_json(const std::vector<Point3D>& clip, bool inverted);

// Whether the clip of this block reference shows what lies outside it.
bool clip_inverted(const Document& doc, const EntityId& reference);

}  // namespace cad::display

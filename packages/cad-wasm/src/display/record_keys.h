// Pieces shared by the record builders: points in the plane and the keys of
// the kinds with a builder of their own.
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/engine/display/display_context.h"
#include "cad/engine/display/display_record.h"

namespace cad::display {

inline RecordPoint record_point(const Point3D& p) { return {p.x, p.y}; }

inline RecordLoop record_loop(const std::vector<Point3D>& points) {
  RecordLoop loop;
  loop.reserve(points.size());
  for (const Point3D& p : points) loop.push_back(record_point(p));
  return loop;
}

// dimType, the measured points, the style's colours and sizes.
DimensionKeys dimension_keys(const DisplayContext& ctx, const DimensionEntity& dim);

// A hatch record holds at most this many pattern segments; a hatch with more
// is drawn filled.
inline constexpr std::size_t kMaxRecordPatternSegments = 50'000;

// The loops, the pattern and its placement, the loops whose even-odd area is
// hatched, whether it is drawn filled, and the pattern lines clipped to the
// area (x1, y1, x2, y2 of each, one flat list).
HatchKeys hatch_keys(const Hatch& hatch);

}  // namespace cad::display

// Constraining the raw pointer before any command sees it: grid snap, then
// ortho or polar relative to the last point, as the drawing's system
// variables (SNAPMODE, SNAPUNIT, SNAPBASE_X/Y, SNAPANG, SNAPISOPAIR,
// ORTHOMODE, POLARMODE, POLARANG) set them.
#pragma once

#include <optional>

#include "cad/core/geometry_types.h"
#include "cad/core/sysvars.h"

namespace cad {

struct ConstrainedPoint {
  Point2D point;
  bool ortho_applied = false;  // ORTHOMODE on and the point moved in x or y
  bool polar_applied = false;  // the polar projection was made
  bool operator==(const ConstrainedPoint&) const = default;
};

// The grid point nearest to `raw` when SNAPMODE bit 0 is set, else `raw`.
// A snap unit that is not a positive finite number leaves the point as it
// is, as does any setting that would make the result non-finite.
Point2D apply_grid_snap(const SysvarTable& vars, Point2D raw);

// Grid snap, then ortho (ORTHOMODE not 0) or else polar (POLARMODE bit 0,
// POLARANG degrees, 90 when not set) about `last_point`, when there is one.
ConstrainedPoint constrain_pointer(const SysvarTable& vars, Point2D raw, std::optional<Point2D> last_point);

}  // namespace cad

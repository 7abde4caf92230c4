// Lengths and areas that the measuring commands report (LIST, AREA,
// MEASUREGEOM). A polyline's bulged segments count as the arcs they draw.
#pragma once

#include <optional>
#include <vector>

#include "cad/core/entities.h"

namespace cad::geom {

// The length along a polyline, arcs by their arc length, the closing segment
// included when it is closed.
double polyline_length(const Polyline& polyline);

// Half the absolute shoelace sum of a ring of points (x and y).
double ring_area(const std::vector<Point3D>& ring);

// The area a closed polyline encloses: its vertices' polygon with each bulged
// segment's circular segment added or taken away by the bulge's side.
double closed_polyline_area(const Polyline& polyline);

// Circle, ellipse, closed polyline, hatch (its first loop) and wipeout have an
// area; every other kind, and an open polyline, has none.
std::optional<double> entity_area(const EntityRecord& entity);

}  // namespace cad::geom

// Rounding the corner between two lines with a tangent arc, and every
// corner of a polyline: the geometry of FILLET.
#pragma once

#include <optional>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

// Joins two Lines that cross within both their extents. Each keeps the end
// nearer its pick (the start when strictly nearer). A radius of 0 or less
// meets them at the crossing: both are replaced by lines from the kept ends
// to the crossing (3 entities become 2). A positive radius replaces them by
// the line from the first kept end to its tangent point, the arc of that
// radius across the corner, and the line from the second tangent point to
// the second kept end; the first line's properties go to its piece and the
// arc, the second's to its piece, each under a new id. Answers the new ids
// in that order, or nothing (the drawing unchanged) when an id names no
// Line, one lies on a locked layer, the lines are parallel or do not cross,
// the corner is straight or turned back, a tangent point would lie beyond a
// kept end, or any input is not finite.
std::optional<std::vector<EntityId>> fillet_lines(Document& doc, const EntityId& first, const EntityId& second,
                                                  double radius, Point2D first_pick, Point2D second_pick);

// Rounds each corner between two straight segments of a Polyline with an
// arc of the radius (a bulge on the first tangent point); corners beside an
// arc segment, between parallel segments or whose tangent points do not fit
// are kept. The polyline keeps its id. False when nothing changed.
bool fillet_polyline(Document& doc, const EntityId& id, double radius);

}  // namespace cad::geom

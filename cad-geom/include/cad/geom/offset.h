// Parallel copies of lines, circles, arcs and polylines at a distance, on the
// side of a given point: the geometry of OFFSET. The sources never change.
#pragma once

#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

// A copy of each source (Line, Circle, Arc, Polyline) at |distance| on the
// side of `side`, with the source's properties and a new id, added after the
// existing entities; answers the new ids in the order of the sources.
// Passed over: ids that name nothing, repeat an earlier id, name another
// kind or an entity on a locked layer; a line shorter than 1e-12; a circle
// or arc offset inward by its radius or more; a polyline with fewer than two
// distinct vertices or an arc segment that would shrink to nothing. Input
// that is not finite, or a result that would not be, makes nothing.
//
// A polyline is offset as one curve: the side of its direction of travel is
// taken once, from the segment nearest `side`; straight neighbours meet
// where their offset lines cross (parallel ones at the offset vertex); an
// arc segment becomes the concentric arc with the same bulge, and where it
// does not meet its neighbour's offset end a straight segment joins the two.
// A closed polyline stays closed.
std::vector<EntityId> offset_entities(Document& doc, const std::vector<EntityId>& ids, double distance, Point2D side);

}  // namespace cad::geom

// Chaining lines, arcs and polylines that meet end to end into one
// polyline: the geometry of JOIN (and of PEDIT's join).
#pragma once

#include <cstddef>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

// Lines, arcs (a bulge of tan(sweep/4) on their start) and polylines among
// the ids (each once, not on a locked layer; circles and other kinds left
// out) are chained from the first: while a piece has an end within 1e-6
// (in three dimensions) of either end of the chain it is attached, turned
// round where it must be, the earliest such piece first. With at least
// `least` pieces chained they are replaced by one open polyline with the
// first piece's properties. Answers whether it was made.
bool join_entities(Document& doc, const std::vector<EntityId>& ids, std::size_t least = 2);

}  // namespace cad::geom

// The outlines a filled region can be bounded by: lines, arcs, circles,
// polylines (bulged segments as arcs), ellipses and splines (as the screen
// draws them), each as paths of straight pieces fine enough that a hatch
// along them follows the curve as closely as the screen ever draws it.
#pragma once

#include <vector>

#include "cad/core/entities.h"

namespace cad::geom::region {

// A whole turn of a circle, arc or ellipse takes this many pieces: as many as
// the display draws a circle with at its finest, so a fill never falls short
// of the outline drawn around it.
inline constexpr int kTurnPieces = 256;

// One path per connected run of the entity's outline, each of at least two
// points; nothing for other kinds or for an entity with a coordinate or
// size that is not finite.
void append_outlines(const EntityRecord& entity, std::vector<std::vector<Point2D>>& out);

}  // namespace cad::geom::region

// Boundary tracing: the closed outline around a picked point, made of the
// lines, circles, arcs and polylines of one space, and the islands inside it,
// as the hatch command fills them. Reads the drawing and changes nothing.
#pragma once

#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

// The loops around `pick`: the outer loop first, then (when `include_islands`)
// every other closed chain lying wholly inside it, at z = 0. Empty when no
// chain surrounds the pick.
//
// Pieces join where their ends meet within 1e-6; arcs and circles are traced
// as 16 chords, polyline bulges as their chords, and a chain that does not
// return to its start is closed by its last edge. Only entities of `space`
// that are not members of block definitions are searched (hidden layers
// included). The search starts from the entities near the horizontal line
// through the pick and follows their ends, so its cost depends on what is
// near the pick, not on the size of the drawing.
std::vector<std::vector<Point3D>> trace_boundary(const Document& doc, Point2D pick, bool include_islands,
                                                 const Space& space);

// The closed polyline of at least three vertices, in `space` and outside
// block definitions, whose vertex polygon (bulges not followed) holds `pick`
// by the even-odd rule and has the smallest area; of equal ones the first in
// drawing order. Nothing when none holds it.
const Polyline* enclosing_polyline(const Document& doc, Point2D pick, const Space& space);

}  // namespace cad::geom

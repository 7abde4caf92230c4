// Boundary tracing: the region around a picked point as the hatch command
// fills it, bounded by the lines, arcs, circles, polylines, ellipses and
// splines of one space wherever they cross or meet, with the islands inside
// it. Reads the drawing and changes nothing.
#pragma once

#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

// The loops around `pick`: the outer loop first (counter-clockwise), then,
// when `include_islands`, the islands (clockwise), at z = 0; empty when no
// outline surrounds the pick. No point is repeated: each loop closes from
// its last point to its first.
//
// The outer loop is the smallest region around the pick that the outlines
// bound, cut where they cross or touch (a T-junction, a crossing, an end on
// another's middle) within `boundary_tolerance`; what leads nowhere (a stray
// line, a bridge between two outlines) bounds nothing. Islands are the
// outlines of the separate figures inside the outer loop (figures inside
// figures too, so that an even-odd fill alternates) and figures touching it
// from inside at a single point. Curves (arcs, circles, bulged polyline
// segments, ellipses) become 256 pieces a turn, splines 16 pieces between
// neighbouring points, as the screen draws them at their finest.
//
// Only entities of `space` that are not members of block definitions are
// searched (hidden layers included). The search asks the spatial index for
// a square about the pick that grows until the region found lies inside
// it, so its cost depends on what is near the pick, not on the size of the
// drawing.
std::vector<std::vector<Point3D>> trace_boundary(const Document& doc, Point2D pick, bool include_islands,
                                                 const Space& space);

// Points closer than this are one point, and an end this near a piece
// touches it: a billionth of the coordinates' size about the pick, and
// never less than a millionth of a unit.
double boundary_tolerance(Point2D pick);

// The closed polyline of at least three vertices, in `space` and outside
// block definitions, whose vertex polygon (bulges not followed) holds `pick`
// by the even-odd rule and has the smallest area; of equal ones the first in
// drawing order. Nothing when none holds it.
const Polyline* enclosing_polyline(const Document& doc, Point2D pick, const Space& space);

}  // namespace cad::geom

// Cutting the corners of a polyline, as its fillet and its chamfer do: each
// corner between two straight segments is replaced by two points, one back
// along the incoming segment and one on along the outgoing one. Both edits
// share which corners may be cut and how the result is checked; they differ
// only in how far back and on they cut and in the bulge between the two.
#pragma once

#include <functional>
#include <optional>

#include "cad/core/document.h"

namespace cad::geom::detail {

struct CornerCut {
  double back = 0.0;     // from the vertex back along the incoming segment
  double forward = 0.0;  // from the vertex on along the outgoing segment
  double bulge = 0.0;    // of the segment between the two new points
};

// `into` and `out_of` are the unit directions of the segments meeting at the
// vertex; nothing keeps the corner.
using CornerRule = std::function<std::optional<CornerCut>(Point2D into, Point2D out_of)>;

struct CornerLimits {
  double shortest_segment;  // a shorter neighbouring segment keeps the corner
  double parallel;          // |cross| of the two directions below this keeps it
};

// Visits the vertices in order (the first and last of an open polyline are
// kept, a closed one wraps). A corner is kept, with its own bulge, when
// either neighbouring segment is an arc, is too short or the two are
// parallel, when the rule declines it, or when its cut does not fit what is
// left of either segment after the corners already cut, so the result never
// runs back over itself. Answers the new polyline (new points at z = 0,
// widths dropped), or nothing when it would equal the source within 1e-9.
std::optional<Polyline> cut_corners(const Polyline& source, CornerLimits limits, const CornerRule& rule);

// The same on a drawing: the polyline is replaced under its id. False, and
// nothing changes, when the id names no Polyline, one on a locked layer, one
// with fewer than `least_vertices`, or no corner changes.
bool cut_polyline_corners(Document& doc, const EntityId& id, std::size_t least_vertices, CornerLimits limits,
                          const CornerRule& rule);

}  // namespace cad::geom::detail

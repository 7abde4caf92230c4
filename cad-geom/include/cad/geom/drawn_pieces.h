// Hit tests against what an entity draws: the distance from a point to it,
// and whether it crosses a rectangle. For a block reference these walk the
// definition's members placed by the reference (nested references down to
// kMaxBlockDepth) and its visible attributes, so a click in the empty part of
// its box hits nothing.
#pragma once

#include <optional>

#include "cad/core/document.h"

namespace cad::geom {

// The distance from the point to what the entity draws; none for kinds a
// click does not pick. A reference whose definition draws nothing is met at
// its insertion point.
std::optional<double> drawn_distance(const Document& doc, const EntityRecord& entity, Point2D point);

// True when some drawn piece of the reference lies within `reach` of the point.
bool reference_drawn_near(const Document& doc, const BlockEntity& reference, Point2D point, double reach);

// True when some drawn piece of the reference crosses the rectangle or lies in it.
bool reference_crosses(const Document& doc, const BlockEntity& reference, const Box2& rect);

}  // namespace cad::geom

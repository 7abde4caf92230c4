// Hit tests against the lines and curves an entity puts on screen: how far a
// point is from them, and whether they cross a rectangle. A block reference
// is tested member by member, each placed as the reference places it (nested
// references too, down to kMaxBlockDepth), with its shown attributes, so a
// click in an empty corner of its box misses it.
#pragma once

#include <optional>

#include "cad/core/document.h"

namespace cad::geom {

// How far the point is from what the entity draws (as pick_hit measures it);
// none for an entity that draws nothing a click meets. A reference to an
// empty definition is found at its insertion point, so it can still be
// picked and erased.
std::optional<double> drawn_distance(const Document& doc, const EntityRecord& entity, Point2D point);

// True when some drawn shape of the reference lies within `reach` of the point.
bool reference_drawn_near(const Document& doc, const BlockEntity& reference, Point2D point, double reach);

// True when some drawn shape of the reference crosses the rectangle or lies in it.
bool reference_crosses(const Document& doc, const BlockEntity& reference, const Box2& rect);

}  // namespace cad::geom

// What the drawing commands share: adding an entity with the current
// properties, the ORTHOMODE test, and the length below which a distance
// counts as zero.
#pragma once

#include "cad/core/document.h"

namespace cad::draw {

inline constexpr double kZeroLength = 1e-10;

// Gives the entity the current properties (CLAYER, CECOLOR, CELTYPE,
// CELTSCALE, CELWEIGHT) and adds it; answers its id.
EntityId add_with_current_properties(Document& doc, EntityRecord entity);

// ORTHOMODE set and not 0.
bool ortho_on(const Document& doc);

// p squared to the base: horizontal when the x offset is the larger, else
// vertical (a tie is vertical).
Point2D square_to(Point2D base, Point2D p);

}  // namespace cad::draw

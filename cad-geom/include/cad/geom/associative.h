// Associative dimensions: re-deriving a dimension's measured geometry from
// the entity it references after that entity changed.
#pragma once

#include <cstddef>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

// Re-derives every Dimension that carries an association naming at least one
// entity, from its first reference: a Line for Linear and Aligned, a Circle
// for Radius and Diametric, an Arc for Angular and ArcLength. A missing
// reference or one of another kind leaves the dimension as it is. Answers
// how many dimensions were re-derived; only those whose geometry changed are
// written back.
std::size_t update_associative_dimensions(Document& doc);

// The same for what one edit touched: the associative dimensions among
// `changed` and those whose first reference is among them, found through the
// store's follower index, so the cost follows the edit and not the drawing.
std::size_t update_associative_dimensions(Document& doc, const std::vector<EntityId>& changed);

}  // namespace cad::geom

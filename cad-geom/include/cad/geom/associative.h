// Associative dimensions and hatches: re-deriving a dimension's measured
// geometry from the entity it references, and a hatch's loops from the
// entities that bound it, after those changed.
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
// store's follower index, so the cost follows the edit and not the drawing;
// then the associative hatches bounded by what changed.
std::size_t update_associative_dimensions(Document& doc, const std::vector<EntityId>& changed);

// The candidates (lines, circles, arcs, polylines) whose whole outline lies
// along the loops: what a hatch traced to those loops follows, those of the
// first loop first.
std::vector<EntityId> hatch_boundary_entities(const Document& doc, const std::vector<std::vector<Point3D>>& loops,
                                              const std::vector<EntityId>& candidates);

// A hatch's boundary entities sorted to the loops they run along (one list
// per loop, in the order of `refs`), as a drawing file names them path by
// path; entities the document lacks are left out.
std::vector<std::vector<EntityId>> hatch_boundary_by_loop(const Document& doc,
                                                          const std::vector<std::vector<Point3D>>& loops,
                                                          const std::vector<EntityId>& refs);

// Draws again, from their boundary entities as they now are, the loops of
// the associative hatches that follow any of `changed`; a hatch whose
// entities no longer close a loop keeps its loops. Answers how many changed.
std::size_t update_associative_hatches(Document& doc, const std::vector<EntityId>& changed);

}  // namespace cad::geom

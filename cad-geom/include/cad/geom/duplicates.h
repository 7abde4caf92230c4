// Duplicate lines and circles, as OVERKILL removes them. Entities are taken in
// drawing order and compared in pairs of the same kind and space:
// - two lines are the same when their end points coincide within the
//   tolerance, in either order, or when each covers the other; a line covers
//   another when the other is not longer than it plus the tolerance and both
//   of the other's end points lie within the tolerance of its infinite line at
//   a parameter u along it with -t/L <= u < 1 + t/L (a line shorter than 1e-9
//   covers nothing);
// - of a pair where only one line covers the other the covered one goes,
//   whichever was drawn first; of lines that are the same, and of two circles
//   whose centres and radii agree within the tolerance, the later one goes;
// - an entity already marked for removal is compared no more.
// Lines are compared in the XY plane. Every other kind is never compared.
#pragma once

#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

// The entities of `ids` to remove, in drawing order. Ids that name no entity,
// and block members, are passed over. Pairs are found through buckets of
// direction and offset (lines) and of centre (circles), so a drawing of n
// lines costs about n look-ups, not n² comparisons.
std::vector<EntityId> duplicate_entities(const Document& doc, const std::vector<EntityId>& ids, double tolerance);
// The same over every drawn entity (drawn_entities), without listing them.
std::vector<EntityId> duplicate_entities(const Document& doc, double tolerance);

// The same answer by comparing every pair; the reference the bucketed search
// is held to.
std::vector<EntityId> duplicate_entities_pairwise(const Document& doc, const std::vector<EntityId>& ids,
                                                  double tolerance);

// Every entity drawn in model or paper space (no block member), in drawing order.
std::vector<EntityId> drawn_entities(const Document& doc);
// Whether drawn_entities would name any.
bool has_drawn_entity(const Document& doc);

}  // namespace cad::geom

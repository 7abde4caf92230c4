// Axis-aligned bounding boxes of entities, as the spatial index, extents,
// selection and zoom use them. Deliberately coarse for some kinds (an arc
// counts as its whole circle, a block reference as its insertion point).
#pragma once

#include "cad/core/entities.h"

namespace cad {

Box3 entity_bounds(const EntityRecord& entity);

// True when the box's x range is finite, i.e. it can take part in extents.
bool has_finite_x_range(const Box3& box);

}  // namespace cad

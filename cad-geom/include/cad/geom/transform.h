// Moving the geometry of one entity record in place. Only geometry changes;
// id and properties stay. A refused operation leaves the record untouched.
//
// Every kind moves as a whole: besides the curves, a Solid's corners, a
// Table's insertion point, an MLeader's leader points and content, a
// Dimension's measured points, a Viewport's frame and the points of the
// other annotation and mesh kinds all follow.
#pragma once

#include "cad/core/entities.h"
#include "cad/geom/matrix.h"
#include "cad/geom/status.h"

namespace cad::geom {

// Adds (dx, dy) to every stored position. z, lengths, angles and directions
// stay. Refused when the shift is not finite or a coordinate would overflow.
GeomStatus translate_entity(EntityRecord& entity, double dx, double dy);

// Applies the matrix to every stored position; radii, widths, heights,
// angles, directions and axes follow its rotation, mirroring and scale.
// Refused when the matrix is not finite, collapses the plane, or would give
// a coordinate that is not finite.
GeomStatus transform_entity(EntityRecord& entity, const Mat4& matrix);

}  // namespace cad::geom

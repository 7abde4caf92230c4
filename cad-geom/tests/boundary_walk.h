// Boundary tracing the plain way, for tests: every entity of the space
// walked in draw order, and the chain search restarted from the first piece
// after every join. The traced search must find the same loops.
#pragma once

#include <vector>

#include "cad/core/document.h"

namespace cad::geom::testing {

std::vector<std::vector<Point3D>> trace_boundary_by_walk(const Document& doc, Point2D pick, bool include_islands,
                                                         const Space& space);

}  // namespace cad::geom::testing

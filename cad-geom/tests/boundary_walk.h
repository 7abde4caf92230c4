// Boundary tracing the plain way, for tests: the faces of every outline of
// the space at once, found without the spatial index. The traced search,
// which looks only near the pick, must find the same loops.
#pragma once

#include <memory>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom::region {
class PlanarFaces;
}

namespace cad::geom::testing {

// The faces of the whole drawing, built once for many picks whose
// tolerance is `tolerance_of`'s.
class DrawingFaces {
 public:
  DrawingFaces(const Document& doc, const Space& space, Point2D tolerance_of);
  ~DrawingFaces();
  std::vector<std::vector<Point3D>> loops_around(Point2D pick, bool include_islands) const;

 private:
  std::unique_ptr<region::PlanarFaces> faces_;
};

std::vector<std::vector<Point3D>> trace_boundary_by_walk(const Document& doc, Point2D pick, bool include_islands,
                                                         const Space& space);

}  // namespace cad::geom::testing

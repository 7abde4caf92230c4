/*
 * Reference boundary search for tests. DrawingFaces collects the outlines of every entity in one
 * space, skipping block members, and builds the planar faces once. loops_around asks those faces
 * for the face around a pick and returns its outer ring followed by its islands as 3D loops.
 * trace_boundary_by_walk builds a fresh DrawingFaces for each pick, passing the pick itself as the
 * tolerance source.
 */
#include "boundary_walk.h"

#include "cad/geom/boundary.h"
#include "cad/geom/vec.h"
#include "planar_faces.h"
#include "region_outlines.h"

namespace cad::geom::testing {

DrawingFaces::DrawingFaces(const Document& doc, const Space& space, Point2D tolerance_of) {
  std::vector<std::vector<Point2D>> paths;
  for (const EntityRecord* entity : doc.ordered_entities()) {
    // Other spaces and block members are skipped; entities on hidden layers are not filtered here.
    if (props(*entity).space != space || doc.is_block_member(props(*entity).id)) continue;
    region::append_outlines(*entity, paths);
  }
  faces_ = std::make_unique<region::PlanarFaces>(paths, boundary_tolerance(tolerance_of));
}

DrawingFaces::~DrawingFaces() = default;

std::vector<std::vector<Point3D>> DrawingFaces::loops_around(Point2D pick, bool include_islands) const {
  // A NaN or infinite pick yields no loops before any face lookup.
  if (!is_finite(pick)) return {};
  const auto face = faces_->face_around(pick, include_islands);
  if (!face) return {};
  std::vector<std::vector<Point3D>> loops;
  const auto add = [&](const std::vector<Point2D>& ring) {
    std::vector<Point3D>& loop = loops.emplace_back();
    for (const Point2D& p : ring) loop.push_back(to_3d(p));
  };
  // The outer ring always comes first, followed by each island, with every point lifted by to_3d.
  add(face->outer);
  for (const auto& island : face->islands) add(island);
  return loops;
}

std::vector<std::vector<Point3D>> trace_boundary_by_walk(const Document& doc, Point2D pick, bool include_islands,
                                                         const Space& space) {
  // Checked before construction, so a non-finite pick never reaches boundary_tolerance.
  if (!is_finite(pick)) return {};
  return DrawingFaces(doc, space, pick).loops_around(pick, include_islands);
}

}  // namespace cad::geom::testing

/*
 * Finds the area a plot must cover. It starts from the drawing's own extents and widens them by
 * the plan corners of each member's box in every block reference that is not itself a block
 * member, is not hidden, and whose definition is found. Each corner is mapped through that
 * reference's placement first.
 */
#include "cad/render/plot_extents.h"

#include <cmath>

#include "cad/geom/block_placement.h"

namespace cad::render {
namespace {

void widen(std::optional<Box3>& box, const Point3D& p) {
  // A point with a non-finite x or y is dropped, so one bad member cannot make the extents NaN;
  // only x and y widen, and z keeps the first point's value.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (!box) {
    box = Box3{p, p};
    return;
  }
  box->min.x = std::fmin(box->min.x, p.x);
  box->min.y = std::fmin(box->min.y, p.y);
  box->max.x = std::fmax(box->max.x, p.x);
  box->max.y = std::fmax(box->max.y, p.y);
}

}  // namespace

std::optional<Box3> plot_extents(const Document& doc) {
  std::optional<Box3> extents = drawing_extents(doc);
  const LayerTable& layers = doc.layers();
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const auto* ref = entity_if<BlockEntity>(entity);
    // Only references outside blocks add to the extents here.
    if (!ref || doc.is_block_member(ref->props.id) || is_entity_hidden(layers, entity)) return;
    const BlockDefinition* block = doc.blocks().definitions.find(ref->name);
    if (!block) return;
    const geom::Mat4 placement = geom::block_placement(geom::Mat4{}, *ref, block->base_point);
    for (const EntityId& member : block->members) {
      const auto box = doc.store().box_of(member);
      if (!box) continue;
      // All four plan corners are mapped, not just min and max, so a turned placement still bounds
      // the whole box; e.g. box (0,0)-(2,1) turned 90° spans x -1..0, y 0..2.
      for (const Point3D& corner : {box->min, Point3D{box->max.x, box->min.y, 0}, box->max,
                                    Point3D{box->min.x, box->max.y, 0}})
        widen(extents, geom::apply_point(placement, corner));
    }
  });
  return extents;
}

}  // namespace cad::render

/*
 * Shifts every stored position of an entity in the plane. It works on a copy, so the entity is
 * replaced only when the displacement and every moved coordinate are finite.
 */
#include <cmath>

#include "cad/geom/transform.h"
#include "cad/geom/vec.h"
#include "entity_positions.h"

namespace cad::geom {

GeomStatus translate_entity(EntityRecord& entity, double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return GeomStatus::failure("Displacement is not finite");
  EntityRecord moved = entity;
  bool finite = true;
  detail::for_each_position(moved, [&](Point3D& p) {
    p.x += dx;
    p.y += dy;
    finite = finite && is_finite(p);
  });
  if (!finite) return GeomStatus::failure("Displacement would give a coordinate that is not finite");
  entity = std::move(moved);
  return GeomStatus::success();
}

}  // namespace cad::geom

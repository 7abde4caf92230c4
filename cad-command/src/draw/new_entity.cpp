#include "draw/new_entity.h"

#include <cmath>

#include "cad/core/current_properties.h"

namespace cad::draw {

EntityId add_with_current_properties(Document& doc, EntityRecord entity) {
  apply_to(props(entity), apply_current_properties(doc));
  return doc.add_entity(std::move(entity));
}

bool ortho_on(const Document& doc) {
  if (const auto n = doc.sysvars().get_int("ORTHOMODE")) return *n != 0;
  if (const auto r = doc.sysvars().get_real("ORTHOMODE")) return *r != 0.0;
  return false;
}

Point2D square_to(Point2D base, Point2D p) {
  if (std::abs(p.x - base.x) > std::abs(p.y - base.y)) return {p.x, base.y};
  return {base.x, p.y};
}

}  // namespace cad::draw

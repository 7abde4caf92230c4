/*
 * Helpers shared by the drawing commands. New entities get the document's current properties
 * before being added. Other helpers square points for ORTHOMODE, compare points within
 * kZeroLength, lift 2-D points to a height, check that coordinates are finite, and list rectangle
 * corners.
 */
#include "draw/new_entity.h"

#include <cmath>

#include "cad/core/current_properties.h"
#include "cad/geom/vec.h"

namespace cad::draw {

EntityId add_with_current_properties(Document& doc, EntityRecord entity) {
  // Overwrites the entity's properties with the current ones, so properties set by the factory do
  // not survive.
  apply_to(props(entity), apply_current_properties(doc));
  return doc.add_entity(std::move(entity));
}

std::vector<EntityId> add_all_with_current_properties(Document& doc, std::vector<EntityRecord> entities) {
  // Read once, so every entity in the batch gets identical properties.
  const auto current = apply_current_properties(doc);
  for (EntityRecord& entity : entities) apply_to(props(entity), current);
  return doc.add_entities(std::move(entities));
}

bool ortho_on(const Document& doc) {
  // ORTHOMODE may be stored as an integer or a real. The integer is tried first, and an unset
  // variable means off.
  if (const auto n = doc.sysvars().get_int("ORTHOMODE")) return *n != 0;
  if (const auto r = doc.sysvars().get_real("ORTHOMODE")) return *r != 0.0;
  return false;
}

Point2D square_to(Point2D base, Point2D p) {
  // Example: base (0,0) and p (3,-5). Since |3| < |5|, the result is the vertical point (0,-5).
  if (std::abs(p.x - base.x) > std::abs(p.y - base.y)) return {p.x, base.y};
  return {base.x, p.y};
}

bool same_point(Point2D a, Point2D b) { return geom::distance(a, b) < kZeroLength; }

std::vector<Point3D> at_height(std::span<const Point2D> points, double z) {
  std::vector<Point3D> out;
  out.reserve(points.size());
  for (const Point2D& p : points) out.push_back(at_height(p, z));
  return out;
}

bool all_finite(std::span<const Point2D> points) {
  for (const Point2D& p : points)
    if (!geom::is_finite(p)) return false;
  return true;
}

std::array<Point2D, 4> rectangle_corners(Point2D a, Point2D b) {
  return {Point2D{a.x, a.y}, Point2D{b.x, a.y}, Point2D{b.x, b.y}, Point2D{a.x, b.y}};
}

}  // namespace cad::draw

#include "cad/geom/associative.h"

#include <cmath>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cad/geom/angles.h"
#include "cad/geom/vec.h"

namespace cad::geom {
namespace {

using AssocKind = DimensionAssociation::Kind;

Point3D midpoint(const Point3D& a, const Point3D& b) {
  return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

// The start and end a dimension measured between, when its type has them.
std::optional<std::pair<Point3D, Point3D>> measured_ends(const DimensionType& type) {
  if (const auto* linear = std::get_if<dimension::Linear>(&type)) return std::pair{linear->start, linear->end};
  if (const auto* aligned = std::get_if<dimension::Aligned>(&type)) return std::pair{aligned->start, aligned->end};
  return std::nullopt;
}

void follow_line(DimensionEntity& dim, const Line& line, AssocKind kind) {
  const Point3D new_mid = midpoint(line.start, line.end);
  const auto old_ends = measured_ends(dim.dimension_type);
  const Point3D old_mid = old_ends ? midpoint(old_ends->first, old_ends->second) : new_mid;
  if (kind == AssocKind::Linear) {
    dim.dimension_type = dimension::Linear{line.start, line.end};
    // A Linear dimension is drawn along its rotation: it follows the line so
    // that what is drawn is what is measured.
    dim.rotation = point_angle(to_2d(line.start), to_2d(line.end));
  } else
    dim.dimension_type = dimension::Aligned{line.start, line.end};
  dim.definition_point = new_mid;
  dim.text_position = {new_mid.x + dim.text_position.x - old_mid.x, new_mid.y + dim.text_position.y - old_mid.y,
                       new_mid.z + dim.text_position.z - old_mid.z};
  dim.actual_measurement = std::sqrt((line.end.x - line.start.x) * (line.end.x - line.start.x) +
                                     (line.end.y - line.start.y) * (line.end.y - line.start.y) +
                                     (line.end.z - line.start.z) * (line.end.z - line.start.z));
}

// Re-derives the dimension from its reference; false when the reference is
// of the wrong kind for the association.
bool follow_reference(DimensionEntity& dim, const EntityRecord& reference) {
  const AssocKind kind = dim.association->kind;
  switch (kind) {
    case AssocKind::Linear:
    case AssocKind::Aligned:
      if (const auto* line = entity_if<Line>(reference)) {
        follow_line(dim, *line, kind);
        return true;
      }
      return false;
    case AssocKind::Radius:
      if (const auto* circle = entity_if<Circle>(reference)) {
        dim.dimension_type = dimension::Radial{circle->center, circle->radius};
        dim.actual_measurement = circle->radius;
        return true;
      }
      return false;
    case AssocKind::Diametric:
      if (const auto* circle = entity_if<Circle>(reference)) {
        dim.dimension_type = dimension::Diametric{circle->center, circle->radius};
        dim.actual_measurement = 2.0 * circle->radius;
        return true;
      }
      return false;
    case AssocKind::Angular:
      if (const auto* arc = entity_if<Arc>(reference)) {
        dim.dimension_type = dimension::Angular{arc->center, arc->start_angle, arc->end_angle};
        return true;
      }
      return false;
    case AssocKind::ArcLength:
      if (const auto* arc = entity_if<Arc>(reference)) {
        dim.dimension_type = dimension::ArcLength{arc->center, arc->start_angle, arc->end_angle, arc->radius};
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace

namespace {

bool is_associated(const DimensionEntity* dim) {
  return dim && dim->association && !dim->association->entity_refs.empty();
}

// The dimensions are read where the store holds them and written back
// together once all are derived: they follow lines, circles and arcs, never
// one another, so the order makes no difference, and the store moves their
// boxes as one batch.
std::size_t rederive(Document& doc, const std::vector<const DimensionEntity*>& associated) {
  std::size_t updated = 0;
  std::vector<EntityRecord> changed;
  changed.reserve(associated.size());  // untouched room costs no memory
  for (const DimensionEntity* dim : associated) {
    const EntityRecord* reference = doc.get_entity(dim->association->entity_refs.front());
    if (!reference) continue;
    DimensionEntity followed = *dim;
    if (!follow_reference(followed, *reference)) continue;
    ++updated;
    if (!(followed == *dim)) changed.emplace_back(std::move(followed));
  }
  doc.replace_entities(std::move(changed));
  return updated;
}

}  // namespace

std::size_t update_associative_dimensions(Document& doc) {
  std::vector<const DimensionEntity*> associated;
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const auto* dim = entity_if<DimensionEntity>(entity);
    if (is_associated(dim)) associated.push_back(dim);
  });
  return rederive(doc, associated);
}

std::size_t update_associative_dimensions(Document& doc, const std::vector<EntityId>& changed) {
  std::unordered_set<EntityId> seen;
  std::vector<const DimensionEntity*> associated;
  const auto take = [&](const EntityId& id) {
    const EntityRecord* entity = doc.get_entity(id);
    const auto* dim = entity ? entity_if<DimensionEntity>(*entity) : nullptr;
    if (is_associated(dim) && seen.insert(id).second) associated.push_back(dim);
  };
  for (const EntityId& id : changed) {
    take(id);
    for (const EntityId& follower : doc.store().followers_of(id)) take(follower);
  }
  return rederive(doc, associated);
}

}  // namespace cad::geom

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

// What following its reference may change in a dimension. It is derived
// and compared on its own, so a dimension already in step with what it
// follows is neither copied nor written back.
struct FollowedGeometry {
  DimensionType dimension_type;
  Point3D definition_point;
  Point3D text_position;
  double actual_measurement = 0.0;
  double rotation = 0.0;
  bool operator==(const FollowedGeometry&) const = default;
};

FollowedGeometry geometry_of(const DimensionEntity& dim) {
  return {dim.dimension_type, dim.definition_point, dim.text_position, dim.actual_measurement, dim.rotation};
}

void set_geometry(DimensionEntity& dim, const FollowedGeometry& geometry) {
  dim.dimension_type = geometry.dimension_type;
  dim.definition_point = geometry.definition_point;
  dim.text_position = geometry.text_position;
  dim.actual_measurement = geometry.actual_measurement;
  dim.rotation = geometry.rotation;
}

void follow_line(FollowedGeometry& dim, const Line& line, AssocKind kind) {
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

// Re-derives the geometry from the reference; false when the reference is
// of the wrong kind for the association.
bool follow_reference(FollowedGeometry& dim, AssocKind kind, const EntityRecord& reference) {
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

const DimensionEntity* associated_dimension(const EntityRecord& entity) {
  const auto* dim = entity_if<DimensionEntity>(entity);
  return dim && dim->association && !dim->association->entity_refs.empty() ? dim : nullptr;
}

// Re-derives dimensions one at a time and writes the changed ones back
// together at the end: they follow lines, circles and arcs, never one
// another, so the order makes no difference, and the store moves their
// boxes as one batch.
class Rederivation {
 public:
  explicit Rederivation(Document& doc) : doc_(doc) {}

  void follow(const DimensionEntity& dim) {
    const EntityRecord* reference = doc_.get_entity(dim.association->entity_refs.front());
    if (!reference) return;
    FollowedGeometry followed = geometry_of(dim);
    if (!follow_reference(followed, dim.association->kind, *reference)) return;
    ++updated_;
    if (followed == geometry_of(dim)) return;
    EntityRecord& changed = changed_.emplace_back(dim);
    set_geometry(entity_as<DimensionEntity>(changed), followed);
  }

  std::size_t write_back() {
    doc_.replace_entities(std::move(changed_));
    return updated_;
  }

 private:
  Document& doc_;
  std::vector<EntityRecord> changed_;
  std::size_t updated_ = 0;
};

}  // namespace

std::size_t update_associative_dimensions(Document& doc) {
  // Each dimension is derived as the walk reaches it, while its record is
  // at hand, rather than gathered first and read again.
  Rederivation rederivation(doc);
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    if (const DimensionEntity* dim = associated_dimension(entity)) rederivation.follow(*dim);
  });
  return rederivation.write_back();
}

std::size_t update_associative_dimensions(Document& doc, const std::vector<EntityId>& changed) {
  std::unordered_set<EntityId> seen;
  Rederivation rederivation(doc);
  const auto take = [&](const EntityId& id) {
    const EntityRecord* entity = doc.get_entity(id);
    const DimensionEntity* dim = entity ? associated_dimension(*entity) : nullptr;
    if (dim && seen.insert(id).second) rederivation.follow(*dim);
  };
  for (const EntityId& id : changed) {
    take(id);
    for (const EntityId& follower : doc.store().followers_of(id)) take(follower);
  }
  const std::size_t updated = rederivation.write_back();
  update_associative_hatches(doc, changed);
  return updated;
}

}  // namespace cad::geom

#include "cad/geom/move.h"

#include <cmath>
#include <unordered_set>

#include "cad/geom/associative.h"
#include "cad/geom/transform.h"

namespace cad::geom {
namespace {

bool on_locked_layer(const Document& doc, const EntityRecord& entity) {
  const Layer* layer = doc.layers().find_by_id(props(entity).layer);
  return layer && layer->locked;
}

}  // namespace

MoveOutcome move_entities(Document& doc, const std::vector<EntityId>& ids, Point2D from, Point2D to) {
  MoveOutcome outcome;
  const double dx = to.x - from.x, dy = to.y - from.y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    outcome.status = GeomStatus::failure("Displacement is not finite");
    return outcome;
  }
  std::unordered_set<EntityId> seen;
  for (const EntityId& id : ids) {
    if (!seen.insert(id).second) continue;
    const EntityRecord* stored = doc.get_entity(id);
    if (!stored || on_locked_layer(doc, *stored)) continue;
    EntityRecord moved = *stored;
    if (!translate_entity(moved, dx, dy)) continue;
    // Replacing recomputes the entity's box and its place in the spatial index.
    doc.replace_entity(id, std::move(moved));
    outcome.moved.push_back(id);
  }
  update_associative_dimensions(doc);
  return outcome;
}

}  // namespace cad::geom

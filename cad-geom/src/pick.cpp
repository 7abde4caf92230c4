/*
 * Picks the entity at a point for edit, trim, fillet and chamfer commands. Each command uses its
 * own default radius unless a PickReachScope on this thread sets a reach. Fillet and chamfer
 * accept only lines and polylines; trim passes over the ids it is given.
 */
#include "cad/geom/pick.h"

#include "cad/geom/entity_pick.h"
#include "cad/geom/pick_reach.h"

namespace cad::geom {
namespace {

// A reach set by a scope on this thread overrides the command's own radius.
double reach_or(double own) { return scoped_pick_reach().value_or(own); }

bool is_corner_kind(const EntityId&, const EntityRecord& entity) {
  return entity_is<Line>(entity) || entity_is<Polyline>(entity);
}

}  // namespace

std::optional<EntityId> pick_edit_entity(const Document& doc, Point2D point) {
  return pick_at(doc, point, reach_or(kEditPickRadius));
}

std::optional<EntityId> pick_trim_entity(const Document& doc, Point2D point, const std::unordered_set<EntityId>& skip,
                                         TrimPick /*mode: both measure what is drawn*/) {
  // Entities in skip are never picked.
  return pick_at(doc, point, reach_or(kTrimPickRadius),
                 [&](const EntityId& id, const EntityRecord&) { return skip.count(id) == 0; });
}

std::optional<EntityId> pick_fillet_entity(const Document& doc, Point2D point) {
  return pick_at(doc, point, reach_or(kCornerPickRadius), is_corner_kind);
}

std::optional<EntityId> pick_chamfer_entity(const Document& doc, Point2D point) {
  return pick_at(doc, point, reach_or(kCornerPickRadius), is_corner_kind);
}

}  // namespace cad::geom

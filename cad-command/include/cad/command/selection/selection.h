// The current selection (entities picked while no command runs) in pick
// order, and the operations that pick, window-select and set it.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cad/core/drawing.h"

namespace cad {

class Selection {
 public:
  bool contains(const EntityId& id) const { return members_.count(id) != 0; }
  // Adds at the end; false when already selected.
  bool add(const EntityId& id);
  void toggle(const EntityId& id);
  void clear();
  void reserve(std::size_t n) {
    members_.reserve(n);
    order_.reserve(n);
  }
  // In pick order. An id may name an entity that no longer exists.
  const std::vector<EntityId>& ids() const { return order_; }
  bool empty() const { return order_.empty(); }

 private:
  std::unordered_set<EntityId> members_;
  std::vector<EntityId> order_;
};

// The pick tolerance in drawing units for a view scale in pixels per unit:
// PICKBOX pixels.
double pick_tolerance(const SysvarTable& vars, double view_scale);

// The entity a click at `point` picks by the one pick rule
// (cad/geom/entity_pick.h) within the tolerance; none when nothing is near.
std::optional<EntityId> pick_entity(const Document& doc, Point2D point, double tolerance);

// The entity a command's click chooses by the same rule among the entities
// `accept` takes (every one when it is empty), within the reach stated for
// the input being handled (cad/geom/pick_reach.h), else within `margin`.
std::optional<EntityId> pick_by_box(const Document& doc, Point2D point, double margin,
                                    const std::function<bool(const EntityRecord&)>& accept = {});
// The same choice among the given entities only, block members included
// (the members of a definition being edited).
std::optional<EntityId> pick_among(const Document& doc, const std::vector<EntityId>& ids, Point2D point,
                                   double margin);

// Entities a window (inside) or crossing (overlapping, z range holding 0)
// rectangle selects, in draw order, from the spatial index.
std::vector<EntityId> window_selection(const Document& doc, Point2D a, Point2D b, bool crossing);

}  // namespace cad

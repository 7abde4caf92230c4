/*
 * Keeps the ordered set of picked entity ids and finds entities to pick, either the one under a
 * point or all those a window rectangle holds or crosses. Selection pairs a set that rejects
 * duplicates with a vector that keeps the order in which ids were added, so every change touches
 * both. The point picks hand off to the geom picking helpers and let a scoped reach override the
 * caller's margin. window_selection filters the store's box query by space, visibility, layer and
 * block membership, and returns ids in drawing order.
 */
#include "cad/command/selection/selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/geom/distance.h"
#include "cad/geom/vec.h"
#include "cad/geom/drawn_hit_test.h"
#include "cad/geom/entity_pick.h"
#include "cad/geom/pick_reach.h"

namespace cad {

// The set decides duplicates: only a newly inserted id goes onto order_, so ids() lists each
// member once, in first-added order.
bool Selection::add(const EntityId& id) {
  if (!members_.insert(id).second) return false;
  order_.push_back(id);
  return true;
}

void Selection::toggle(const EntityId& id) {
  // Erasing from the set reports whether the id was a member; only then is it removed from order_,
  // otherwise it is added at the end.
  if (members_.erase(id)) std::erase(order_, id);
  else add(id);
}

void Selection::clear() {
  // Both containers are cleared together so they stay in step.
  members_.clear();
  order_.clear();
}

double pick_tolerance(const SysvarTable& vars, double view_scale) { return geom::pickbox_reach(vars, view_scale); }

namespace {

bool box_within(const Box3& box, const Box2& rect) {
  // True when the box's x and y ranges lie wholly inside the rectangle; z is not compared.
  return box.min.x >= rect.min_x && box.max.x <= rect.max_x && box.min.y >= rect.min_y && box.max.y <= rect.max_y;
}

}  // namespace

std::optional<EntityId> pick_by_box(const Document& doc, Point2D p, double margin,
                                    const std::function<bool(const EntityRecord&)>& accept) {
  // A reach set by an enclosing scope wins over margin, and an empty accept takes every entity.
  return geom::pick_at(doc, p, geom::scoped_pick_reach().value_or(margin),
                       [&](const EntityId&, const EntityRecord& e) { return !accept || accept(e); });
}

std::optional<EntityId> pick_among(const Document& doc, const std::vector<EntityId>& ids, Point2D p, double margin) {
  return geom::pick_among_ids(doc, ids, p, geom::scoped_pick_reach().value_or(margin));
}

std::optional<EntityId> pick_entity(const Document& doc, Point2D point, double tolerance) {
  return geom::pick_at(doc, point, tolerance);
}

std::vector<EntityId> window_selection(const Document& doc, Point2D a, Point2D b, bool crossing) {
  // A coordinate that is not a number takes the other corner's value.
  if (std::isnan(a.x)) a.x = b.x;
  if (std::isnan(b.x)) b.x = a.x;
  if (std::isnan(a.y)) a.y = b.y;
  if (std::isnan(b.y)) b.y = a.y;
  // Corners may come in any order: (5,1) and (2,4) give the rectangle x 2..5, y 1..4.
  const Box2 rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const auto hidden = hidden_layer_ids(doc.layers());
  const bool any_members = !doc.block_members().empty();
  const Space shown = displayed_space(doc);
  // Crossing asks the store for boxes that touch the rectangle, window for boxes wholly inside it.
  auto ids = crossing ? doc.store().query_intersecting(rect) : doc.store().query_within(rect);
  std::vector<std::pair<DrawSeq, EntityId>> chosen;
  chosen.reserve(ids.size());
  for (const EntityId& id : ids) {
    const auto stored = doc.store().view(id);
    if (!stored) continue;
    // Entities in the other space, block members, invisible ones and those on hidden layers are
    // dropped; the member lookup is skipped when no block has members.
    if (props(*stored->entity).space != shown || (any_members && doc.is_block_member(id)) ||
        !props(*stored->entity).visible ||
        (!hidden.empty() && hidden.count(props(*stored->entity).layer)))
      continue;
    // For a crossing, only entities whose box spans z = 0 are kept.
    if (crossing && !(stored->box->min.z <= 0 && 0 <= stored->box->max.z)) continue;
    // A reference whose box only overlaps the window is crossed when one of
    // its drawn shapes is.
    if (const auto* ref = crossing ? entity_if<BlockEntity>(*stored->entity) : nullptr;
        ref && !box_within(*stored->box, rect) && !geom::reference_crosses(doc, *ref, rect))
      continue;
    chosen.emplace_back(stored->seq, id);
  }
  // Results come back in draw-sequence order, not in the store's query order.
  std::sort(chosen.begin(), chosen.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  std::vector<EntityId> out;
  out.reserve(chosen.size());
  for (const auto& [seq, id] : chosen) out.push_back(id);
  return out;
}

}  // namespace cad

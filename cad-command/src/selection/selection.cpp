#include "cad/command/selection/selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/geom/distance.h"
#include "cad/geom/vec.h"
#include "cad/geom/drawn_hit_test.h"

namespace cad {

bool Selection::add(const EntityId& id) {
  if (!members_.insert(id).second) return false;
  order_.push_back(id);
  return true;
}

void Selection::toggle(const EntityId& id) {
  if (members_.erase(id)) std::erase(order_, id);
  else add(id);
}

void Selection::clear() {
  members_.clear();
  order_.clear();
}

double pick_tolerance(double view_scale) {
  const double scale = std::isnan(view_scale) || view_scale <= 1e-9 ? 1e-9 : view_scale;
  const double tolerance = 8.0 / scale;
  return std::isnan(tolerance) ? 50.0 : std::min(tolerance, 50.0);
}

namespace {

bool box_within(const Box3& box, const Box2& rect) {
  return box.min.x >= rect.min_x && box.max.x <= rect.max_x && box.min.y >= rect.min_y && box.max.y <= rect.max_y;
}

DrawSeq seq_of(const Document& doc, const EntityId& id) {
  const auto placement = doc.store().placement_of(id);
  return placement ? placement->seq : std::numeric_limits<DrawSeq>::max();
}

}  // namespace

namespace {

// Among the candidates whose box, widened by the margin, holds the point and
// that `accept` takes: the one whose box centre is nearest, the earlier in
// draw order on a tie.
template <class Accept>
std::optional<EntityId> nearest_box_centre(const Document& doc, const std::vector<EntityId>& candidates, Point2D p,
                                           double margin, Accept accept) {
  std::optional<EntityId> best;
  double best_distance = std::numeric_limits<double>::infinity();
  DrawSeq best_seq = 0;
  for (const EntityId& id : candidates) {
    const auto view = doc.store().view(id);
    if (!view || !accept(id, *view->entity)) continue;
    const Box3& box = *view->box;
    if (p.x < box.min.x - margin || p.x > box.max.x + margin || p.y < box.min.y - margin || p.y > box.max.y + margin)
      continue;
    const double d = std::hypot((box.min.x + box.max.x) / 2 - p.x, (box.min.y + box.max.y) / 2 - p.y);
    if (d < best_distance || (d == best_distance && view->seq < best_seq)) {
      best = id;
      best_distance = d;
      best_seq = view->seq;
    }
  }
  return best;
}

}  // namespace

std::optional<EntityId> pick_by_box(const Document& doc, Point2D p, double margin,
                                    const std::function<bool(const EntityRecord&)>& accept) {
  const auto near = doc.store().query_intersecting({p.x - margin, p.y - margin, p.x + margin, p.y + margin});
  // A reference's box holds much it does not draw: the click has to meet
  // a drawn shape of it.
  return nearest_box_centre(doc, near, p, margin, [&](const EntityId& id, const EntityRecord& e) {
    if (doc.is_block_member(id) || (accept && !accept(e))) return false;
    const auto* ref = entity_if<BlockEntity>(e);
    return !ref || geom::reference_drawn_near(doc, *ref, p, margin);
  });
}

std::optional<EntityId> pick_among(const Document& doc, const std::vector<EntityId>& ids, Point2D p, double margin) {
  return nearest_box_centre(doc, ids, p, margin, [](const EntityId&, const EntityRecord&) { return true; });
}

std::optional<EntityId> pick_entity(const Document& doc, Point2D point, double tolerance) {
  const auto hidden = hidden_layer_ids(doc.layers());
  // Every pickable kind lies within the tolerance of its own box, so the
  // spatial index yields all candidates.
  const auto candidates = doc.store().query_intersecting(
      {point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance});
  std::optional<EntityId> best;
  double best_distance = std::numeric_limits<double>::infinity();
  DrawSeq best_seq = std::numeric_limits<DrawSeq>::max();
  for (const EntityId& id : candidates) {
    const EntityRecord* entity = doc.get_entity(id);
    if (!entity || doc.is_block_member(id) || !props(*entity).visible || hidden.count(props(*entity).layer)) continue;
    const auto d = geom::drawn_distance(doc, *entity, point);
    if (!d || !(*d <= tolerance)) continue;
    const DrawSeq seq = seq_of(doc, id);
    if (*d < best_distance || (*d == best_distance && seq < best_seq)) {
      best = id;
      best_distance = *d;
      best_seq = seq;
    }
  }
  return best;
}

std::vector<EntityId> window_selection(const Document& doc, Point2D a, Point2D b, bool crossing) {
  // A coordinate that is not a number takes the other corner's value.
  if (std::isnan(a.x)) a.x = b.x;
  if (std::isnan(b.x)) b.x = a.x;
  if (std::isnan(a.y)) a.y = b.y;
  if (std::isnan(b.y)) b.y = a.y;
  const Box2 rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const auto hidden = hidden_layer_ids(doc.layers());
  const bool any_members = !doc.block_members().empty();
  auto ids = crossing ? doc.store().query_intersecting(rect) : doc.store().query_within(rect);
  std::vector<std::pair<DrawSeq, EntityId>> chosen;
  chosen.reserve(ids.size());
  for (const EntityId& id : ids) {
    const auto stored = doc.store().view(id);
    if (!stored) continue;
    if ((any_members && doc.is_block_member(id)) || !props(*stored->entity).visible ||
        (!hidden.empty() && hidden.count(props(*stored->entity).layer)))
      continue;
    if (crossing && !(stored->box->min.z <= 0 && 0 <= stored->box->max.z)) continue;
    // A reference whose box only overlaps the window is crossed when one of
    // its drawn shapes is.
    if (const auto* ref = crossing ? entity_if<BlockEntity>(*stored->entity) : nullptr;
        ref && !box_within(*stored->box, rect) && !geom::reference_crosses(doc, *ref, rect))
      continue;
    chosen.emplace_back(stored->seq, id);
  }
  std::sort(chosen.begin(), chosen.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  std::vector<EntityId> out;
  out.reserve(chosen.size());
  for (const auto& [seq, id] : chosen) out.push_back(id);
  return out;
}

}  // namespace cad

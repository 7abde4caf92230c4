// DRAWORDER's edit: entities moved together to the front or back of the draw
// order, or next to reference entities, in one pass over the order list.
#include <limits>
#include <unordered_set>

#include "cad/command/edit_operations.h"

namespace cad::modify {

std::optional<DrawOrderMode> draw_order_mode(std::string_view name) {
  if (name == "front") return DrawOrderMode::Front;
  if (name == "back") return DrawOrderMode::Back;
  if (name == "above") return DrawOrderMode::Above;
  if (name == "under") return DrawOrderMode::Under;
  return std::nullopt;
}

std::size_t reorder_entities(Document& doc, const std::vector<EntityId>& ids, DrawOrderMode mode,
                             const std::vector<EntityId>& references) {
  std::vector<EntityId> moving;
  std::unordered_set<EntityId> members;
  for (const EntityId& id : ids)
    if (doc.get_entity(id) && members.insert(id).second) moving.push_back(id);
  if (moving.empty()) return 0;
  switch (mode) {
    case DrawOrderMode::Front: return doc.move_in_draw_order(moving, DrawOrderMove::ToEnd);
    case DrawOrderMode::Back: return doc.move_in_draw_order(moving, DrawOrderMove::ToStart);
    case DrawOrderMode::Above:
    case DrawOrderMode::Under: break;
  }
  // The last (above) or first (under) reference that is not itself moving.
  std::optional<DrawSeq> anchor;
  for (const EntityId& id : references) {
    if (members.count(id)) continue;
    const auto placement = doc.store().placement_of(id);
    if (!placement) continue;
    if (!anchor || (mode == DrawOrderMode::Above ? placement->seq > *anchor : placement->seq < *anchor))
      anchor = placement->seq;
  }
  if (!anchor) return 0;
  return doc.move_in_draw_order(moving, mode == DrawOrderMode::Above ? DrawOrderMove::After : DrawOrderMove::Before,
                                *anchor);
}

}  // namespace cad::modify

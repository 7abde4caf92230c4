#include "cad/snap/snap_scene.h"

#include <algorithm>
#include <utility>

#include "cad/geom/vec.h"

namespace cad {

std::vector<EntityRecord> collect_snap_scene(const Document& doc, Point2D at, double half_size) {
  std::vector<EntityRecord> scene;
  if (!geom::is_finite(at) || !(half_size >= 0)) return scene;
  const Box2 square{at.x - half_size, at.y - half_size, at.x + half_size, at.y + half_size};
  const EntityStore& store = doc.store();
  const Space shown = displayed_space(doc);

  // The index answers in its own order; draw order makes ties between equal
  // scores on different entities independent of the index's history.
  std::vector<std::pair<DrawSeq, const EntityRecord*>> found;
  for (const EntityId& id : store.query_intersecting(square)) {
    if (doc.is_block_member(id)) continue;
    const EntityRecord* entity = store.get(id);
    if (!entity || props(*entity).space != shown || is_entity_hidden(doc.layers(), *entity)) continue;
    const auto placement = store.placement_of(id);
    found.emplace_back(placement ? placement->seq : 0, entity);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  scene.reserve(found.size());
  for (const auto& [seq, entity] : found) scene.push_back(*entity);
  return scene;
}

}  // namespace cad

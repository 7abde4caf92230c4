#include "cad/core/entity_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

namespace bgi = boost::geometry::index;

namespace cad {

namespace {
using IndexPoint = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
using IndexBox = boost::geometry::model::box<IndexPoint>;
using IndexValue = std::pair<IndexBox, EntityId>;
using Index = bgi::rtree<IndexValue, bgi::rstar<16>>;
// The entity this one follows: an associative dimension's first reference.
const EntityId* followed_entity(const EntityRecord& entity) {
  const auto* dim = entity_if<DimensionEntity>(entity);
  if (!dim || !dim->association || dim->association->entity_refs.empty()) return nullptr;
  return &dim->association->entity_refs.front();
}
}  // namespace

struct EntityStore::SpatialIndex {
  Index tree;
};

EntityStore::EntityStore()
    : pools_(std::make_shared<NodePools>()),
      slots_(0, std::hash<EntityId>{}, std::equal_to<EntityId>{}, Slots::allocator_type(pools_)),
      ids_by_handle_(0, std::hash<Handle>{}, std::equal_to<Handle>{}, IdsByHandle::allocator_type(pools_)),
      index_(std::make_unique<SpatialIndex>()) {}
EntityStore::~EntityStore() = default;
EntityStore::EntityStore(EntityStore&&) noexcept = default;
EntityStore& EntityStore::operator=(EntityStore&&) noexcept = default;

Handle EntityStore::take_handle() {
  const Handle h = next_handle_;
  next_handle_ = h == std::numeric_limits<Handle>::max() ? 1 : h + 1;
  return h;
}

void EntityStore::index_slot(const EntityId& id, Slot& slot) {
  if (const EntityId* followed = followed_entity(slot.entity)) followers_.emplace(*followed, id);
  const Box3& b = slot.box;
  slot.indexed = std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
                 std::isfinite(b.max.y) && b.min.x <= b.max.x && b.min.y <= b.max.y;
  if (slot.indexed && !bulk_loading_)
    index_->tree.insert({IndexBox{{b.min.x, b.min.y}, {b.max.x, b.max.y}}, id});
}

void EntityStore::unindex_slot(const EntityId& id, Slot& slot) {
  if (const EntityId* followed = followed_entity(slot.entity)) {
    auto [first, last] = followers_.equal_range(*followed);
    for (auto it = first; it != last; ++it)
      if (it->second == id) {
        followers_.erase(it);
        break;
      }
  }
  if (slot.indexed && !bulk_loading_) {
    const Box3& b = slot.box;
    index_->tree.remove({IndexBox{{b.min.x, b.min.y}, {b.max.x, b.max.y}}, id});
  }
  slot.indexed = false;
}

std::vector<EntityStore::OrderEntry>::iterator EntityStore::order_position(DrawSeq seq) {
  return std::lower_bound(order_.begin(), order_.end(), seq, [](const OrderEntry& e, DrawSeq s) { return e.seq < s; });
}

void EntityStore::note_stale_entry() {
  ++stale_entries_;
  // Compact once stale entries make up half the list, so walks stay O(live).
  if (stale_entries_ > 1024 && stale_entries_ * 2 > order_.size()) {
    std::erase_if(order_, [](const OrderEntry& e) { return !entry_is_live(e); });
    stale_entries_ = 0;
  }
}

EntityStore::Placement EntityStore::insert(EntityRecord entity) {
  const EntityId id = id_of(entity);
  // Built where it will live: entity records are large, and a load moves
  // hundreds of thousands of them.
  auto [it, inserted] = slots_.try_emplace(id);
  if (!inserted) {
    erase(id);  // one draw-order entry per id
    it = slots_.try_emplace(id).first;
  }
  Slot& slot = it->second;
  slot.box = entity_bounds(entity);
  slot.entity = std::move(entity);
  slot.handle = take_handle();
  slot.seq = next_seq_++;
  order_.push_back({slot.seq, id, &slot});
  ids_by_handle_[slot.handle] = id;
  index_slot(id, slot);
  return {slot.handle, slot.seq};
}

std::vector<EntityStore::Placement> EntityStore::insert_batch(std::vector<EntityRecord> entities) {
  const bool repack = !bulk_loading_ && entities.size() >= index_->tree.size();
  if (repack) begin_bulk_load();
  reserve(size() + entities.size());
  std::vector<Placement> placements;
  placements.reserve(entities.size());
  for (EntityRecord& entity : entities) placements.push_back(insert(std::move(entity)));
  if (repack) end_bulk_load();
  return placements;
}

EntityStore::Placement EntityStore::insert_with_handle(EntityRecord entity, Handle handle) {
  const Handle after = handle == std::numeric_limits<Handle>::max() ? 1 : handle + 1;
  const Handle next = next_handle_;
  next_handle_ = handle;
  const Placement placement = insert(std::move(entity));
  next_handle_ = next > after ? next : after;
  return placement;
}

void EntityStore::restore(EntityRecord entity, Placement placement) {
  const EntityId id = id_of(entity);
  if (slots_.count(id)) erase(id);
  Slot& slot = slots_.try_emplace(id).first->second;
  slot.box = entity_bounds(entity);
  slot.entity = std::move(entity);
  slot.handle = placement.handle;
  slot.seq = placement.seq;
  const auto pos = order_position(placement.seq);
  if (pos != order_.end() && pos->seq == placement.seq) {
    // Its old entry is still there, stale: revive it.
    pos->id = id;
    pos->slot = &slot;
    if (stale_entries_ > 0) --stale_entries_;
  } else {
    order_.insert(pos, {placement.seq, id, &slot});
  }
  next_seq_ = std::max(next_seq_, placement.seq + 1);
  ids_by_handle_[slot.handle] = id;
  index_slot(id, slot);
}

std::optional<std::pair<EntityRecord, EntityStore::Placement>> EntityStore::erase(const EntityId& id) {
  auto it = slots_.find(id);
  if (it == slots_.end()) return std::nullopt;
  Slot& slot = it->second;
  unindex_slot(id, slot);
  auto by_handle = ids_by_handle_.find(slot.handle);
  if (by_handle != ids_by_handle_.end() && by_handle->second == id) ids_by_handle_.erase(by_handle);
  std::pair<EntityRecord, Placement> out{std::move(slot.entity), Placement{slot.handle, slot.seq}};
  // Its draw-order entry stays, stale, until the list is compacted.
  if (const auto pos = order_position(slot.seq); pos != order_.end() && pos->seq == slot.seq) pos->slot = nullptr;
  slots_.erase(it);
  note_stale_entry();
  return out;
}

std::optional<EntityRecord> EntityStore::replace(const EntityId& id, EntityRecord entity) {
  auto it = slots_.find(id);
  if (it == slots_.end()) return std::nullopt;
  Slot& slot = it->second;
  unindex_slot(id, slot);
  EntityRecord previous = std::move(slot.entity);
  props(entity).id = id;
  slot.box = entity_bounds(entity);
  slot.entity = std::move(entity);
  index_slot(id, slot);
  return previous;
}

bool EntityStore::reindex(const EntityId& id) {
  auto it = slots_.find(id);
  if (it == slots_.end()) return false;
  unindex_slot(id, it->second);
  it->second.box = entity_bounds(it->second.entity);
  index_slot(id, it->second);
  return true;
}

const EntityRecord* EntityStore::get(const EntityId& id) const {
  auto it = slots_.find(id);
  return it == slots_.end() ? nullptr : &it->second.entity;
}

std::optional<Handle> EntityStore::handle_of(const EntityId& id) const {
  auto it = slots_.find(id);
  if (it == slots_.end()) return std::nullopt;
  return it->second.handle;
}

std::optional<EntityId> EntityStore::id_of_handle(Handle handle) const {
  auto it = ids_by_handle_.find(handle);
  if (it == ids_by_handle_.end()) return std::nullopt;
  return it->second;
}

std::optional<EntityStore::Placement> EntityStore::placement_of(const EntityId& id) const {
  auto it = slots_.find(id);
  if (it == slots_.end()) return std::nullopt;
  return Placement{it->second.handle, it->second.seq};
}

std::optional<EntityStore::View> EntityStore::view(const EntityId& id) const {
  auto it = slots_.find(id);
  if (it == slots_.end()) return std::nullopt;
  const Slot& slot = it->second;
  return View{&slot.entity, &slot.box, slot.handle, slot.seq};
}

std::optional<Box3> EntityStore::box_of(const EntityId& id) const {
  auto it = slots_.find(id);
  if (it == slots_.end()) return std::nullopt;
  return it->second.box;
}

void EntityStore::for_each_ordered(const std::function<void(const EntityRecord&)>& visit) const {
  for (const auto& entry : order_)
    if (entry.slot) visit(entry.slot->entity);
}

std::vector<EntityId> EntityStore::ordered_ids() const {
  std::vector<EntityId> ids;
  ids.reserve(slots_.size());
  for (const auto& entry : order_)
    if (entry_is_live(entry)) ids.push_back(entry.id);
  return ids;
}

std::vector<EntityId> EntityStore::followers_of(const EntityId& id) const {
  std::vector<EntityId> out;
  auto [first, last] = followers_.equal_range(id);
  for (auto it = first; it != last; ++it) out.push_back(it->second);
  return out;
}

std::vector<EntityId> EntityStore::query_intersecting(const Box2& box) const {
  std::vector<EntityId> out;
  const IndexBox query{{box.min_x, box.min_y}, {box.max_x, box.max_y}};
  index_->tree.query(bgi::intersects(query), boost::make_function_output_iterator(
                                           [&out](const IndexValue& v) { out.push_back(v.second); }));
  return out;
}

std::vector<EntityId> EntityStore::query_within(const Box2& box) const {
  std::vector<EntityId> out;
  const IndexBox query{{box.min_x, box.min_y}, {box.max_x, box.max_y}};
  index_->tree.query(bgi::covered_by(query), boost::make_function_output_iterator(
                                           [&out](const IndexValue& v) { out.push_back(v.second); }));
  return out;
}

void EntityStore::begin_bulk_load() {
  bulk_loading_ = true;
}

void EntityStore::reserve(std::size_t entities) {
  slots_.reserve(entities);
  ids_by_handle_.reserve(entities);
  order_.reserve(entities);
}

void EntityStore::end_bulk_load() {
  if (!bulk_loading_) return;
  bulk_loading_ = false;
  std::vector<IndexValue> values;
  values.reserve(slots_.size());
  for (const OrderEntry& entry : order_) {  // in draw order: the slots lie in that order
    if (!entry.slot || !entry.slot->indexed) continue;
    const Box3& b = entry.slot->box;
    values.push_back({IndexBox{{b.min.x, b.min.y}, {b.max.x, b.max.y}}, entry.id});
  }
  index_->tree = Index(values.begin(), values.end());  // packing construction
}

}  // namespace cad

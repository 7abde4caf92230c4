#include "cad/core/entity_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <span>
#include <unordered_set>

#include <boost/iterator/function_output_iterator.hpp>

#include "first_seen_ids.h"
#include "spatial_index.h"

namespace cad {

namespace {
// A removal of at least this many entries, and of one entry in kRepackShare
// of the index or more, repacks the index.
constexpr std::size_t kRepackMinimum = 256;
constexpr std::size_t kRepackShare = 16;
// How many entries ahead a batch asks for the hash buckets it will probe.
constexpr std::size_t kPrefetchAhead = 8;
// How many slots a bulk load makes before it files them together.
constexpr std::size_t kFiledTogether = 16;
bool repacks(std::size_t batch, std::size_t indexed) {
  return batch >= kRepackMinimum && batch * kRepackShare >= indexed;
}
// The entities this one follows: an associative dimension's first
// reference, an associative hatch's boundary entities.
std::span<const EntityId> followed_entities(const EntityRecord& entity) {
  if (const auto* dim = entity_if<DimensionEntity>(entity)) {
    if (!dim->association || dim->association->entity_refs.empty()) return {};
    return {dim->association->entity_refs.data(), 1};
  }
  if (const auto* hatch = entity_if<Hatch>(entity); hatch && hatch->associative) return hatch->boundary_refs;
  return {};
}
}  // namespace


EntityStore::EntityStore() : index_(std::make_unique<SpatialIndex>()) {}
EntityStore::~EntityStore() = default;
EntityStore::EntityStore(EntityStore&&) noexcept = default;
EntityStore& EntityStore::operator=(EntityStore&&) noexcept = default;

std::uint64_t EntityStore::hash_of(const EntityId& id) {
  return SlotTable::mix(folded_halves(id));
}

SlotTable::Probe EntityStore::probe(const EntityId& id, std::uint64_t hash) const {
  return by_id_.probe(hash, [&](SlotNumber s) { return slots_[s].id() == id; });
}

EntityStore::SlotNumber EntityStore::find(const EntityId& id) const {
  file_unfiled();
  return probe(id, hash_of(id)).slot;
}

void EntityStore::file_slot(SlotNumber s) {
  const EntityId id = slots_[s].id();
  const std::uint64_t hash = hash_of(id);
  SlotTable::Probe at = probe(id, hash);
  if (at.slot != SlotTable::kNone) {
    erase_slot(at.slot, hash);  // one draw-order entry per id
    at = probe(id, hash);
  }
  by_id_.insert_at(at, hash, s);
  file_handle(s);
}

void EntityStore::file_unfiled() const {
  if (unfiled_.empty()) return;
  // Filing completes inserts already made: to the caller the store holds
  // them already, so a const look-up may finish the job.
  auto& self = const_cast<EntityStore&>(*this);
  for (const SlotNumber s : self.unfiled_) self.file_slot(s);
  self.unfiled_.clear();
}

EntityStore::SlotNumber EntityStore::make_slot(EntityRecord&& entity, std::uint64_t id_hash,
                                               const SlotTable::Probe& probe, Handle handle, DrawSeq seq) {
  // Built where it will live, from the record itself: entity records are
  // large, and a load moves hundreds of thousands of them into fresh memory,
  // where every byte written twice costs.
  const Box3 box = box_for(entity);
  const SlotNumber s = slots_.emplace(std::move(entity), box, handle, seq);
  by_id_.insert_at(probe, id_hash, s);
  file_handle(s);
  return s;
}

// The handle names this slot from now on, even if another entity held it.
void EntityStore::file_handle(SlotNumber s) {
  const Handle handle = slots_[s].handle;
  const std::uint64_t hash = hash_of(handle);
  if (handle > highest_filed_) {
    highest_filed_ = handle;
    by_handle_.insert(hash, s);
    return;
  }
  const SlotTable::Probe held = by_handle_.probe(hash, [&](SlotNumber other) { return slots_[other].handle == handle; });
  if (held.slot == SlotTable::kNone) return by_handle_.insert_at(held, hash, s);
  by_handle_.erase(hash, held.slot);
  by_handle_.insert(hash, s);
}

Handle EntityStore::take_handle() {
  const Handle h = next_handle_;
  next_handle_ = h == std::numeric_limits<Handle>::max() ? 1 : h + 1;
  return h;
}

void EntityStore::follow(SlotNumber s) {
  const Slot& slot = slots_[s];
  for (const EntityId& followed : followed_entities(slot.entity)) followers_.emplace(followed, slot.id());
}

void EntityStore::unfollow(SlotNumber s) {
  const Slot& slot = slots_[s];
  for (const EntityId& followed : followed_entities(slot.entity)) {
    auto [first, last] = followers_.equal_range(followed);
    for (auto it = first; it != last; ++it)
      if (it->second == slot.id()) {
        followers_.erase(it);
        break;
      }
  }
}

void EntityStore::index_slot(SlotNumber s) {
  follow(s);
  const Slot& slot = slots_[s];
  if (!indexable(slot.box)) return;
  if (!bulk_loading_) index_->tree.insert({index_box(slot.box), s});
  else if (index_->pending_complete) index_->pending.push_back({index_box(slot.box), s});
}

void EntityStore::unindex_slot(SlotNumber s) {
  unfollow(s);
  const Slot& slot = slots_[s];
  if (bulk_loading_) index_->forget_pending();
  else if (indexable(slot.box)) index_->tree.remove({index_box(slot.box), s});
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

DrawPositions EntityStore::move_in_order(const std::vector<EntityId>& ids, DrawOrderMove where, DrawSeq anchor) {
  std::unordered_set<SlotNumber> wanted;
  for (const EntityId& id : ids)
    if (const SlotNumber s = find(id); s != SlotTable::kNone) wanted.insert(s);
  DrawPositions before;
  if (wanted.empty()) return before;
  if (bulk_loading_) index_->forget_pending();

  std::vector<OrderEntry> moved, rest;
  moved.reserve(wanted.size());
  rest.reserve(order_.size());
  for (const OrderEntry& e : order_) (entry_is_live(e) && wanted.count(e.slot) ? moved : rest).push_back(e);
  const DrawSeq k = moved.size();
  const DrawSeq room = (k + 1) * kSeqSpacing;

  auto at = rest.end();
  DrawSeq low = 0, step = kSeqSpacing;
  const auto shift = [&](auto first, auto last, bool up) {
    for (auto it = first; it != last; ++it) {
      if (entry_is_live(*it)) before.emplace_back(slots_[it->slot].id(), it->seq);
      it->seq = up ? it->seq + room : it->seq - room;
      if (entry_is_live(*it)) slots_[it->slot].seq = it->seq;
    }
  };
  if (where == DrawOrderMove::After || where == DrawOrderMove::Before) {
    at = std::upper_bound(rest.begin(), rest.end(), anchor, [](DrawSeq s, const OrderEntry& e) { return s < e.seq; });
    if (where == DrawOrderMove::Before && at != rest.begin() && std::prev(at)->seq == anchor) --at;
    if (at == rest.end()) where = DrawOrderMove::ToEnd;
    else if (at == rest.begin()) where = DrawOrderMove::ToStart;
  }
  switch (where) {
    case DrawOrderMove::ToEnd:
      at = rest.end();
      low = next_seq_ - kSeqSpacing;
      next_seq_ += k * kSeqSpacing;
      break;
    case DrawOrderMove::ToStart:
      at = rest.begin();
      lowest_seq_ -= room;
      low = lowest_seq_;
      break;
    case DrawOrderMove::After:
    case DrawOrderMove::Before: {
      // Between the entries on either side of the gap; without room for
      // them all the entries on one side move apart (the rarer case).
      low = std::prev(at)->seq;
      if (at->seq - low <= k) {
        if (where == DrawOrderMove::After) {
          shift(at, rest.end(), true);
          next_seq_ += room;
        } else {
          shift(rest.begin(), at, false);
          lowest_seq_ -= room;
          low = std::prev(at)->seq;
        }
      }
      step = (at->seq - low) / (k + 1);
      break;
    }
  }
  for (DrawSeq i = 0; i < k; ++i) {
    OrderEntry& e = moved[i];
    before.emplace_back(slots_[e.slot].id(), e.seq);
    e.seq = low + step * (i + 1);
    slots_[e.slot].seq = e.seq;
  }
  rest.insert(at, moved.begin(), moved.end());
  order_ = std::move(rest);
  return before;
}

void EntityStore::set_positions(const DrawPositions& positions) {
  std::unordered_map<SlotNumber, DrawSeq> wanted;
  for (const auto& [id, seq] : positions)
    if (const SlotNumber s = find(id); s != SlotTable::kNone) wanted[s] = seq;
  if (wanted.empty()) return;
  if (bulk_loading_) index_->forget_pending();
  std::vector<OrderEntry> placed;
  placed.reserve(wanted.size());
  std::erase_if(order_, [&](OrderEntry& e) {
    if (!entry_is_live(e)) return false;
    const auto it = wanted.find(e.slot);
    if (it == wanted.end()) return false;
    e.seq = it->second;
    slots_[e.slot].seq = e.seq;
    placed.push_back(e);
    return true;
  });
  std::sort(placed.begin(), placed.end(), [](const OrderEntry& a, const OrderEntry& b) { return a.seq < b.seq; });
  std::vector<OrderEntry> merged;
  merged.reserve(order_.size() + placed.size());
  std::merge(order_.begin(), order_.end(), placed.begin(), placed.end(), std::back_inserter(merged),
             [](const OrderEntry& a, const OrderEntry& b) { return a.seq < b.seq; });
  order_ = std::move(merged);
  for (const auto& [slot, seq] : wanted) {
    if (seq >= next_seq_) next_seq_ = seq + kSeqSpacing;
    lowest_seq_ = std::min(lowest_seq_, seq);
  }
}

EntityStore::Placement EntityStore::insert(EntityRecord entity) {
  if (bulk_loading_) {
    const Placement placement{take_handle(), next_seq_};
    next_seq_ += kSeqSpacing;
    const Box3 box = box_for(entity);
    const SlotNumber s = slots_.emplace(std::move(entity), box, placement.handle, placement.seq);
    order_.push_back({placement.seq, s});
    index_slot(s);
    by_id_.prefetch(hash_of(slots_[s].id()));
    by_handle_.prefetch(hash_of(placement.handle));
    unfiled_.push_back(s);
    if (unfiled_.size() == kFiledTogether) file_unfiled();
    return placement;
  }
  const EntityId id = id_of(entity);
  const std::uint64_t hash = hash_of(id);
  SlotTable::Probe at = probe(id, hash);
  if (at.slot != SlotTable::kNone) {
    erase(id);  // one draw-order entry per id
    at = probe(id, hash);
  }
  const Placement placement{take_handle(), next_seq_};
  next_seq_ += kSeqSpacing;
  const SlotNumber s = make_slot(std::move(entity), hash, at, placement.handle, placement.seq);
  order_.push_back({placement.seq, s});
  index_slot(s);
  return placement;
}

std::vector<EntityStore::Placement> EntityStore::insert_batch(std::vector<EntityRecord> entities) {
  const bool repack = !bulk_loading_ && repacks(entities.size(), index_->tree.size());
  if (repack) begin_bulk_load();
  reserve(size() + entities.size());
  std::vector<Placement> placements;
  placements.reserve(entities.size());
  // Fresh ids land in random buckets: each is asked for a few entries
  // before its turn. Handles mostly count up, so the next ones' buckets are
  // known too. A bulk load asks for them itself as it makes each slot.
  const std::size_t count = entities.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!bulk_loading_ && i + kPrefetchAhead < count) {
      by_id_.prefetch(hash_of(id_of(entities[i + kPrefetchAhead])));
      by_handle_.prefetch(hash_of(next_handle_ + kPrefetchAhead));
    }
    placements.push_back(insert(std::move(entities[i])));
  }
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
  if (bulk_loading_) index_->forget_pending();  // it may come back before others
  if (contains(id)) erase(id);
  // A draw-order move may have given the position to a live entity since:
  // the entity goes right after it instead of overwriting its entry.
  DrawSeq seq = placement.seq;
  auto pos = order_position(seq);
  while (pos != order_.end() && pos->seq == seq && entry_is_live(*pos)) ++seq, ++pos;
  const std::uint64_t hash = hash_of(id);
  const SlotNumber s = make_slot(std::move(entity), hash, probe(id, hash), placement.handle, seq);
  if (pos != order_.end() && pos->seq == seq) {
    // Its old entry is still there, stale: revive it.
    pos->slot = s;
    if (stale_entries_ > 0) --stale_entries_;
  } else {
    order_.insert(pos, {seq, s});
  }
  if (seq >= next_seq_) next_seq_ = seq + kSeqSpacing;
  lowest_seq_ = std::min(lowest_seq_, seq);
  index_slot(s);
}

std::optional<std::pair<EntityRecord, EntityStore::Placement>> EntityStore::erase(const EntityId& id) {
  file_unfiled();
  const std::uint64_t hash = hash_of(id);
  const SlotNumber s = probe(id, hash).slot;
  if (s == SlotTable::kNone) return std::nullopt;
  return erase_slot(s, hash);
}

std::pair<EntityRecord, EntityStore::Placement> EntityStore::erase_slot(SlotNumber s, std::uint64_t id_hash) {
  Slot& slot = slots_[s];
  unindex_slot(s);
  const std::uint64_t handle_hash = hash_of(slot.handle);
  const Handle handle = slot.handle;
  if (by_handle_.find(handle_hash, [&](SlotNumber other) { return slots_[other].handle == handle; }) == s)
    by_handle_.erase(handle_hash, s);
  std::pair<EntityRecord, Placement> out{std::move(slot.entity), Placement{slot.handle, slot.seq}};
  // Its draw-order entry stays, stale, until the list is compacted.
  if (const auto pos = order_position(slot.seq); pos != order_.end() && pos->seq == slot.seq)
    pos->slot = SlotTable::kNone;
  by_id_.erase(id_hash, s);
  slots_.erase(s);
  note_stale_entry();
  return out;
}

void EntityStore::erase_batch(const std::vector<EntityId>& ids,
                              const std::function<void(EntityRecord&&, Placement)>& removed) {
  const std::size_t count = ids.size();
  const auto prefetch = [&](std::size_t i) {
    if (i + kPrefetchAhead < count) by_id_.prefetch(hash_of(ids[i + kPrefetchAhead]));
  };
  if (bulk_loading_ || !repacks(count, index_->tree.size())) {
    for (std::size_t i = 0; i < count; ++i) {
      prefetch(i);
      if (auto out = erase(ids[i])) removed(std::move(out->first), out->second);
    }
    return;
  }
  // Taking boxes out one by one costs more the more of them overlap or
  // touch; past a share of the index, packing what stays is cheaper. What
  // stays is what the index holds less the erased ids, read from its packed
  // nodes rather than from every remaining slot.
  file_unfiled();
  std::vector<bool> erased(slots_.bound());
  bulk_loading_ = true;  // the boxes stay in the index until it is packed anew
  for (std::size_t i = 0; i < count; ++i) {
    prefetch(i);
    const std::uint64_t hash = hash_of(ids[i]);
    const SlotNumber s = probe(ids[i], hash).slot;
    if (s == SlotTable::kNone) continue;
    erased[s] = true;
    auto [entity, placement] = erase_slot(s, hash);
    removed(std::move(entity), placement);
  }
  bulk_loading_ = false;
  index_->forget_pending();
  std::vector<IndexValue> kept;
  kept.reserve(index_->tree.size());
  for (const IndexValue& value : index_->tree)
    if (!erased[value.second]) kept.push_back(value);
  index_->tree = packed(std::move(kept));
}

std::optional<EntityRecord> EntityStore::replace(const EntityId& id, EntityRecord entity) {
  const SlotNumber s = find(id);
  if (s == SlotTable::kNone) return std::nullopt;
  Slot& slot = slots_[s];
  unindex_slot(s);
  EntityRecord previous = std::move(slot.entity);
  props(entity).id = id;
  slot.box = box_for(entity);
  slot.entity = std::move(entity);
  index_slot(s);
  return previous;
}

void EntityStore::replace_batch(std::vector<EntityRecord> entities,
                                const std::function<void(EntityRecord&&)>& replaced) {
  if (bulk_loading_) {
    for (EntityRecord& entity : entities) {
      const EntityId id = id_of(entity);
      if (auto previous = replace(id, std::move(entity))) replaced(std::move(*previous));
    }
    return;
  }
  // The records change in place first; only the boxes that moved touch the
  // index afterwards (a change of colour or text leaves the index as it is).
  // An id met twice keeps the box the index holds from its first time.
  FirstSeenIds moved_ids(entities.size());
  std::vector<std::pair<SlotNumber, Box3>> moved;  // with the box the index holds
  const std::size_t count = entities.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) by_id_.prefetch(hash_of(id_of(entities[i + kPrefetchAhead])));
    EntityRecord& entity = entities[i];
    const SlotNumber s = find(id_of(entity));
    if (s == SlotTable::kNone) continue;
    Slot& slot = slots_[s];
    // A dimension or hatch that still follows the same entities keeps its entries.
    const std::span<const EntityId> followed_before = followed_entities(slot.entity);
    const std::span<const EntityId> followed_after = followed_entities(entity);
    const bool refollow = !std::equal(followed_before.begin(), followed_before.end(), followed_after.begin(),
                                      followed_after.end());
    if (refollow) unfollow(s);
    const Box3 box = box_for(entity);
    if (!(box == slot.box) && moved_ids.insert(slot.id())) moved.emplace_back(s, slot.box);
    EntityRecord previous = std::move(slot.entity);
    slot.entity = std::move(entity);
    slot.box = box;
    if (refollow) follow(s);
    replaced(std::move(previous));
  }
  move_boxes(moved);
}

void EntityStore::move_boxes(const std::vector<std::pair<SlotNumber, Box3>>& moved) {
  if (moved.empty()) return;
  if (!repacks(moved.size(), index_->tree.size())) {
    for (const auto& [s, indexed] : moved) {
      const Slot& slot = slots_[s];
      if (indexable(indexed)) index_->tree.remove({index_box(indexed), s});
      if (indexable(slot.box)) index_->tree.insert({index_box(slot.box), s});
    }
    return;
  }
  // Moving a box is a removal and an insertion: past a share of the index,
  // packing it anew is cheaper. What stays is read from the packed nodes, in
  // their order, which the packing handles best; the moved boxes follow.
  std::vector<bool> moved_slots(slots_.bound());
  for (const auto& [s, indexed] : moved) moved_slots[s] = true;
  std::vector<IndexValue> values;
  values.reserve(index_->tree.size() + moved.size());
  for (const IndexValue& value : index_->tree)
    if (!moved_slots[value.second]) values.push_back(value);
  for (const auto& [s, indexed] : moved)
    if (indexable(slots_[s].box)) values.push_back({index_box(slots_[s].box), s});
  index_->tree = packed(std::move(values));
}

Box3 EntityStore::box_for(const EntityRecord& entity) const {
  if (reference_boxes_ && !bulk_loading_)
    if (const auto* reference = entity_if<BlockEntity>(entity)) return reference_boxes_->reference_box(*reference);
  return entity_bounds(entity);
}

void EntityStore::rebox_references() {
  if (!reference_boxes_ || bulk_loading_) return;
  file_unfiled();
  std::vector<std::pair<SlotNumber, Box3>> moved;  // with the box the index holds
  for (const OrderEntry& entry : order_) {
    if (!entry_is_live(entry)) continue;
    Slot& slot = slots_[entry.slot];
    if (!entity_is<BlockEntity>(slot.entity)) continue;
    const Box3 box = box_for(slot.entity);
    if (box == slot.box) continue;
    moved.emplace_back(entry.slot, slot.box);
    slot.box = box;
  }
  move_boxes(moved);
}

bool EntityStore::reindex(const EntityId& id) {
  const SlotNumber s = find(id);
  if (s == SlotTable::kNone) return false;
  unindex_slot(s);
  slots_[s].box = box_for(slots_[s].entity);
  index_slot(s);
  return true;
}

const EntityRecord* EntityStore::get(const EntityId& id) const {
  const SlotNumber s = find(id);
  return s == SlotTable::kNone ? nullptr : &slots_[s].entity;
}

std::optional<Handle> EntityStore::handle_of(const EntityId& id) const {
  const SlotNumber s = find(id);
  if (s == SlotTable::kNone) return std::nullopt;
  return slots_[s].handle;
}

std::optional<EntityId> EntityStore::id_of_handle(Handle handle) const {
  file_unfiled();
  const SlotNumber s = by_handle_.find(hash_of(handle), [&](SlotNumber other) { return slots_[other].handle == handle; });
  if (s == SlotTable::kNone) return std::nullopt;
  return slots_[s].id();
}

std::optional<EntityStore::Placement> EntityStore::placement_of(const EntityId& id) const {
  const SlotNumber s = find(id);
  if (s == SlotTable::kNone) return std::nullopt;
  return Placement{slots_[s].handle, slots_[s].seq};
}

std::optional<EntityStore::View> EntityStore::view(const EntityId& id) const {
  const SlotNumber s = find(id);
  if (s == SlotTable::kNone) return std::nullopt;
  const Slot& slot = slots_[s];
  return View{&slot.entity, &slot.box, slot.handle, slot.seq};
}

std::optional<Box3> EntityStore::box_of(const EntityId& id) const {
  const SlotNumber s = find(id);
  if (s == SlotTable::kNone) return std::nullopt;
  return slots_[s].box;
}

void EntityStore::for_each_ordered(const std::function<void(const EntityRecord&)>& visit) const {
  file_unfiled();
  for (const auto& entry : order_)
    if (entry_is_live(entry)) visit(slots_[entry.slot].entity);
}

void EntityStore::for_each_ordered_view(const std::function<void(const View&)>& visit) const {
  file_unfiled();
  for (const auto& entry : order_) {
    if (!entry_is_live(entry)) continue;
    const Slot& slot = slots_[entry.slot];
    visit(View{&slot.entity, &slot.box, slot.handle, slot.seq});
  }
}

void EntityStore::drain_ordered(const std::function<void(EntityRecord&&)>& take) {
  file_unfiled();
  for (const OrderEntry& entry : order_)
    if (entry_is_live(entry)) take(std::move(slots_[entry.slot].entity));
  order_.clear();
  stale_entries_ = 0;
  by_handle_.clear();
  highest_filed_ = 0;
  by_id_.clear();
  slots_.clear();
  followers_.clear();
  index_->tree.clear();
  index_->forget_pending();
  index_->pending_complete = bulk_loading_;
}

std::vector<EntityId> EntityStore::ordered_ids() const {
  file_unfiled();
  std::vector<EntityId> ids;
  ids.reserve(slots_.size());
  for (const auto& entry : order_)
    if (entry_is_live(entry)) ids.push_back(slots_[entry.slot].id());
  return ids;
}

std::vector<EntityId> EntityStore::followers_of(const EntityId& id) const {
  file_unfiled();
  std::vector<EntityId> out;
  auto [first, last] = followers_.equal_range(id);
  for (auto it = first; it != last; ++it) out.push_back(it->second);
  return out;
}

std::vector<EntityId> EntityStore::ids_of(const std::vector<SlotNumber>& found) const {
  // Each slot is a cache miss of its own: the next ones are asked for while
  // one is read, so the misses overlap.
  std::vector<EntityId> out;
  out.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i + kPrefetchAhead < found.size()) __builtin_prefetch(&slots_[found[i + kPrefetchAhead]]);
    out.push_back(slots_[found[i]].id());
  }
  return out;
}

std::vector<EntityId> EntityStore::query_intersecting(const Box2& box) const {
  std::vector<SlotNumber> found;
  const IndexBox query{{box.min_x, box.min_y}, {box.max_x, box.max_y}};
  index_->tree.query(bgi::intersects(query), boost::make_function_output_iterator([&](const IndexValue& v) {
                       found.push_back(v.second);
                     }));
  return ids_of(found);
}

std::vector<EntityStore::View> EntityStore::views_intersecting(const Box2& box) const {
  std::vector<View> found;
  const IndexBox query{{box.min_x, box.min_y}, {box.max_x, box.max_y}};
  index_->tree.query(bgi::intersects(query), boost::make_function_output_iterator([&](const IndexValue& v) {
                       const Slot& slot = slots_[v.second];
                       found.push_back(View{&slot.entity, &slot.box, slot.handle, slot.seq});
                     }));
  return found;
}

std::vector<EntityId> EntityStore::query_within(const Box2& box) const {
  std::vector<SlotNumber> found;
  const IndexBox query{{box.min_x, box.min_y}, {box.max_x, box.max_y}};
  index_->tree.query(bgi::covered_by(query), boost::make_function_output_iterator([&](const IndexValue& v) {
                       found.push_back(v.second);
                     }));
  return ids_of(found);
}

std::optional<Box2> EntityStore::indexed_bounds() const {
  if (index_->tree.empty()) return std::nullopt;
  const IndexBox b = index_->tree.bounds();
  return Box2{b.min_corner().get<0>(), b.min_corner().get<1>(), b.max_corner().get<0>(), b.max_corner().get<1>()};
}

void EntityStore::begin_bulk_load() {
  if (bulk_loading_) return;
  bulk_loading_ = true;
  index_->forget_pending();
  index_->pending_complete = true;
}

void EntityStore::reserve(std::size_t entities) {
  slots_.reserve(entities);
  by_id_.reserve(entities);
  by_handle_.reserve(entities);
  // The draw-order list also keeps the entries of erased entities until it
  // is compacted: room for the live ones only would move the whole list
  // again on the batch's last insert.
  order_.reserve(entities + stale_entries_);
  if (bulk_loading_ && index_->pending_complete) index_->pending.reserve(entities);
}

void EntityStore::end_bulk_load() {
  if (!bulk_loading_) return;
  file_unfiled();
  bulk_loading_ = false;
  if (reference_boxes_) {
    // The references loaded were boxed by their insertion points: only now
    // is every definition they draw read. Each definition's box is computed
    // once, on its first reference.
    reference_boxes_->bulk_load_ending(index_->pending_complete && index_->tree.empty());
    if (index_->pending_complete) {
      for (IndexValue& value : index_->pending) {
        Slot& slot = slots_[value.second];
        if (!entity_is<BlockEntity>(slot.entity)) continue;
        // Indexed already, so its place is kept whatever the new box is.
        const Box3 box = box_for(slot.entity);
        if (!indexable(box)) continue;
        slot.box = box;
        value.first = index_box(box);
      }
    } else {
      for (const OrderEntry& entry : order_)
        if (entry_is_live(entry) && entity_is<BlockEntity>(slots_[entry.slot].entity))
          slots_[entry.slot].box = box_for(slots_[entry.slot].entity);
    }
  }
  if (index_->pending_complete) {
    // The index still holds exactly what was indexed before the load: its
    // values join those gathered, read from its packed nodes rather than
    // from every slot. They go first, as in draw order: a small batch is
    // packed as it comes, and the packing costs much more when a wide box
    // comes after many small sorted ones (a line divided into points) than
    // before them.
    std::vector<IndexValue> values;
    if (index_->tree.empty()) {
      values = std::move(index_->pending);
    } else {
      // Into a list of their own, so the gathered values are copied once
      // behind the index's rather than shifted along to make room in front.
      values.reserve(index_->tree.size() + index_->pending.size());
      values.assign(index_->tree.begin(), index_->tree.end());
      values.insert(values.end(), index_->pending.begin(), index_->pending.end());
    }
    const std::size_t grouped = index_->tree.size();
    index_->forget_pending();
    index_->tree = packed(std::move(values), grouped);
    return;
  }
  std::vector<IndexValue> values;
  values.reserve(slots_.size());
  for (const OrderEntry& entry : order_) {  // in draw order: the slots mostly lie in that order
    if (!entry_is_live(entry)) continue;
    const Slot& slot = slots_[entry.slot];
    if (indexable(slot.box)) values.push_back({index_box(slot.box), entry.slot});
  }
  index_->tree = packed(std::move(values));
}

}  // namespace cad

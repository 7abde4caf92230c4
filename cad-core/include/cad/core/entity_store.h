// The entity store: entities by id, their handles, their draw order and a
// spatial index of their bounding boxes. It knows nothing of undo or flags;
// Document wraps it and records every change.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/core/chunked_slots.h"
#include "cad/core/entities.h"
#include "cad/core/entity_bounds.h"
#include "cad/core/slot_table.h"

namespace cad {

// A place in draw order. New entities take ever larger sequence numbers, so
// an entity put back by undo can return to exactly where it was; numbers are
// spaced apart and start mid-range, so a draw-order move can place entities
// before the first one or between two neighbours without renumbering others.
using DrawSeq = std::uint64_t;

// Where a draw-order move puts entities: after or before every entity, or
// right after or right before the given anchor position.
enum class DrawOrderMove { ToEnd, ToStart, After, Before };
using DrawPositions = std::vector<std::pair<EntityId, DrawSeq>>;

struct Box2 {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// The spatial index (spatial_index.h): the R-tree's headers are heavy, and
// nearly every engine source includes this one.
struct SpatialIndex;

// Where the boxes of block references come from: what a reference draws is
// its definition's members, which the store holds but cannot tell apart.
class ReferenceBoxSource {
 public:
  virtual ~ReferenceBoxSource() = default;
  // The box of what the reference draws.
  virtual Box3 reference_box(const BlockEntity& reference) const = 0;
  // A bulk load ended, which may have read definitions; `all_reboxed` when
  // every reference of the store was loaded by it and boxed just now.
  virtual void bulk_load_ending(bool all_reboxed) = 0;
};

class EntityStore {
 public:
  EntityStore();
  ~EntityStore();
  EntityStore(EntityStore&&) noexcept;
  EntityStore& operator=(EntityStore&&) noexcept;

  struct Placement {
    Handle handle;
    DrawSeq seq;
  };

  // Inserts the entity under its own id with the next handle, at the end of
  // draw order. An entity already stored under that id is replaced and moves
  // to the end (it keeps one draw-order entry). Returns the placement given.
  Placement insert(EntityRecord entity);
  // Inserts many entities at once, in order, as insert() would one by one.
  // Their boxes enter the spatial index together: a batch that is a large
  // share of what is indexed repacks the index once, a smaller one goes in
  // entity by entity.
  std::vector<Placement> insert_batch(std::vector<EntityRecord> entities);
  // Inserts as insert() does, but under the given handle (one a file
  // assigned); the next handle moves past it unless it is already larger.
  // The caller sees to it that the handle is not 0 and not yet held.
  Placement insert_with_handle(EntityRecord entity, Handle handle);
  // Puts an entity back with the handle and draw position it had before.
  void restore(EntityRecord entity, Placement placement);
  // Removes the entity; returns it with its placement, or nothing.
  std::optional<std::pair<EntityRecord, Placement>> erase(const EntityId& id);
  // Removes many entities, handing each removed one with its placement to
  // `removed`; ids not stored are passed over. A batch that is a large share
  // of what is indexed repacks the index once instead of taking each box out.
  void erase_batch(const std::vector<EntityId>& ids,
                   const std::function<void(EntityRecord&&, Placement)>& removed);
  // Replaces the stored entity, keeping handle and draw position; returns the
  // previous entity, or nothing (then the store is unchanged).
  std::optional<EntityRecord> replace(const EntityId& id, EntityRecord entity);
  // Replaces many entities, each under its own id as replace() would, and
  // hands each previous entity to `replaced`; entities not stored are passed
  // over. Only boxes that changed move in the index; when they are a large
  // share of what is indexed, the index is repacked once instead.
  void replace_batch(std::vector<EntityRecord> entities, const std::function<void(EntityRecord&&)>& replaced);
  // Moves the stored entities among `ids` together, keeping their relative
  // draw order, in one pass over the order list. Answers the former
  // positions of every entity whose position changed (empty when none is
  // stored); set_positions with them undoes the move.
  DrawPositions move_in_order(const std::vector<EntityId>& ids, DrawOrderMove where, DrawSeq anchor = 0);
  // Puts the named stored entities at exactly these positions (one pass).
  void set_positions(const DrawPositions& positions);
  // Recomputes the entity's box and moves it in the spatial index.
  bool reindex(const EntityId& id);
  // Block references take their boxes from the source from now on (without
  // one, a reference's box is its insertion point). The source outlives the
  // store or is replaced first.
  void set_reference_box_source(ReferenceBoxSource* source) { reference_boxes_ = source; }
  // Recomputes the box of every block reference, after their definitions
  // changed; the boxes that moved go into the index as one batch.
  void rebox_references();

  const EntityRecord* get(const EntityId& id) const;
  bool contains(const EntityId& id) const { return find(id) != SlotTable::kNone; }
  std::optional<Handle> handle_of(const EntityId& id) const;
  std::optional<EntityId> id_of_handle(Handle handle) const;
  std::optional<Placement> placement_of(const EntityId& id) const;
  std::optional<Box3> box_of(const EntityId& id) const;
  // Everything the store keeps for one entity, in one lookup.
  struct View {
    const EntityRecord* entity;
    const Box3* box;
    Handle handle;
    DrawSeq seq;
  };
  std::optional<View> view(const EntityId& id) const;
  std::size_t size() const {
    file_unfiled();
    return slots_.size();
  }

  // Visits the entities in draw order.
  void for_each_ordered(const std::function<void(const EntityRecord&)>& visit) const;
  // The same, with what the store keeps beside each entity: a walk that needs
  // boxes or handles then looks nothing up by id.
  void for_each_ordered_view(const std::function<void(const View&)>& visit) const;
  // Hands every entity to `take` in draw order, moved out, and leaves the
  // store empty (its next handle and draw position stay): a read drawing
  // merged into another gives its records up instead of being copied.
  void drain_ordered(const std::function<void(EntityRecord&&)>& take);
  std::vector<EntityId> ordered_ids() const;

  // The entities that follow this one when it changes (associative
  // dimensions whose first reference it is, associative hatches it bounds),
  // in no particular order; a hatch bounded twice by it is named twice.
  std::vector<EntityId> followers_of(const EntityId& id) const;

  // Ids whose boxes intersect the query box (in no particular order).
  std::vector<EntityId> query_intersecting(const Box2& box) const;
  // The same entities as views, read where they are stored: a pick that
  // reads each one found looks nothing up by id.
  std::vector<View> views_intersecting(const Box2& box) const;
  // Ids whose boxes lie wholly inside the query box.
  std::vector<EntityId> query_within(const Box2& box) const;
  // The box around every indexed box, or nothing when none is indexed; a
  // search growing outward knows by it when nothing is left beyond.
  std::optional<Box2> indexed_bounds() const;

  // While bulk loading, boxes are not indexed one by one; ending the load
  // packs the whole index at once.
  void begin_bulk_load();
  void end_bulk_load();
  // Makes room for this many entities in all, so a large load does not
  // rebuild its maps as it grows.
  void reserve(std::size_t entities);

  Handle next_handle() const { return next_handle_; }
  void set_next_handle(Handle h) { next_handle_ = h == 0 ? 1 : h; }

 private:
  using SlotNumber = SlotTable::Slot;

  // Everything kept for one entity, side by side. Slots never move, so the
  // pointers View and get() answer stay valid while the entity is stored.
  // The id is the record's own: a copy beside it would cost every entity
  // 16 bytes for look-ups that read the record next anyway.
  struct Slot {
    Slot(EntityRecord&& e, const Box3& b, Handle h, DrawSeq s) : entity(std::move(e)), box(b), handle(h), seq(s) {}
    EntityRecord entity;
    Box3 box;
    Handle handle = 0;
    DrawSeq seq = 0;
    const EntityId& id() const { return id_of(entity); }
  };
  struct OrderEntry {
    DrawSeq seq;
    // The entity's slot, so walks in draw order need no look-up; kNone once
    // the entity is erased (the entry is then stale).
    SlotNumber slot;
  };

  static std::uint64_t hash_of(const EntityId& id);
  static std::uint64_t hash_of(Handle handle) { return SlotTable::mix_grouped(handle); }
  SlotNumber find(const EntityId& id) const;
  SlotTable::Probe probe(const EntityId& id, std::uint64_t hash) const;
  // Makes the slot for an id not stored and files it under the id and the
  // handle; `probe` is the id table's answer for it, taken just before.
  SlotNumber make_slot(EntityRecord&& entity, std::uint64_t id_hash, const SlotTable::Probe& probe, Handle handle,
                       DrawSeq seq);
  // Files the slot under its id (another entity stored under it is erased
  // first, as insert() does) and its handle.
  void file_slot(SlotNumber s);
  // Files the slots a bulk load has made but not filed yet. Every look-up
  // does it first, so what it answers is as if each had been filed when
  // made; only the order of the table writes differs. Outside a bulk load
  // nothing is unfiled, and a const look-up writes nothing.
  void file_unfiled() const;
  // Erases the entity in slot s, filed under an id of this hash.
  std::pair<EntityRecord, Placement> erase_slot(SlotNumber s, std::uint64_t id_hash);
  void file_handle(SlotNumber s);
  Handle take_handle();
  // The follower map's entries for the slot's entity, if it follows others.
  void follow(SlotNumber s);
  void unfollow(SlotNumber s);
  // The ids of the entities in these slots, in the same order.
  std::vector<EntityId> ids_of(const std::vector<SlotNumber>& found) const;
  void index_slot(SlotNumber s);
  void unindex_slot(SlotNumber s);
  // The box the entity is indexed by: a block reference's comes from the
  // reference box source, except while bulk loading, when its definition
  // may not be read yet (ending the load boxes it anew).
  Box3 box_for(const EntityRecord& entity) const;
  // Moves the slots' boxes in the index, each listed with the box the index
  // holds; past a share of the index it is packed anew instead.
  void move_boxes(const std::vector<std::pair<SlotNumber, Box3>>& moved);
  static bool entry_is_live(const OrderEntry& entry) { return entry.slot != SlotTable::kNone; }
  // The draw-order entry with this sequence number, or where it would go.
  std::vector<OrderEntry>::iterator order_position(DrawSeq seq);
  void note_stale_entry();

  ChunkedSlots<Slot> slots_;
  SlotTable by_id_;
  SlotTable by_handle_;
  std::vector<OrderEntry> order_;  // ascending seq; entries of removed entities are stale
  std::size_t stale_entries_ = 0;
  DrawSeq next_seq_ = kFirstSeq;
  DrawSeq lowest_seq_ = kFirstSeq;  // no entity has been placed below it

 public:
  static constexpr DrawSeq kFirstSeq = DrawSeq{1} << 62;
  static constexpr DrawSeq kSeqSpacing = DrawSeq{1} << 20;

 private:
  Handle next_handle_ = 1;
  // No handle above it has ever been filed: filing a larger one needs no
  // look-up for a holder (new entities mostly take such handles).
  Handle highest_filed_ = 0;
  std::unique_ptr<SpatialIndex> index_;
  ReferenceBoxSource* reference_boxes_ = nullptr;
  bool bulk_loading_ = false;
  // A bulk load's newest slots, not yet filed under their ids and handles:
  // each is filed a few entities after it was made, once the table buckets
  // asked for when it came are in the cache (ids are random, so each id's
  // bucket is a cache miss of its own, and one after another they add up).
  std::vector<SlotNumber> unfiled_;
  // Follower ids by the id they follow: an edit re-derives only the
  // dimensions of what it touched, not every dimension of the drawing.
  std::unordered_multimap<EntityId, EntityId> followers_;
};

}  // namespace cad

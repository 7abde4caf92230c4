/*
 * Holds a drawing's entities, object references, block membership and settings tables, and keeps a
 * journal of before-images while a transaction frame or a recorded step is open. Every mutator
 * records what it is about to overwrite; rollback_transaction undoes entries back to the frame's
 * mark, while close_step folds a step's entries into one net change per entity, per table and per
 * draw position. Table edits go through the change_* accessors, which journal a table's image at
 * most once per innermost scope. Reference boxes are recomputed when a step closes or a
 * transaction commits or rolls back. Free functions at the end derive visibility, extents and type
 * filters from a document.
 */
#include "cad/core/document.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "cad/core/number_text.h"
#include "first_seen_ids.h"
#include "first_seen_positions.h"

namespace cad {

namespace {
// Positions of the tables in TableImage.
constexpr std::size_t kLayers = 0, kCurrentLayer = 1, kBlockDefinitions = 2, kSysvars = 3, kUcs = 4,
                      kTextStyles = 5, kGroups = 6, kDynamicBlocks = 7, kXrefs = 8, kReferenceClips = 9,
                      kLayouts = 10, kMlineStyles = 11, kLastMadeBlock = 12, kLinetypes = 13, kDimStyles = 14;
// These asserts tie each position constant to its TableImage alternative, so reordering the
// variant fails to compile instead of journaling a table under the wrong index.
static_assert(std::is_same_v<std::variant_alternative_t<kLayers, TableImage>, LayerTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kCurrentLayer, TableImage>, CurrentLayerName>);
static_assert(std::is_same_v<std::variant_alternative_t<kBlockDefinitions, TableImage>, BlockTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kSysvars, TableImage>, SysvarTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kUcs, TableImage>, UcsTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kTextStyles, TableImage>, TextStyleTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kGroups, TableImage>, GroupTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kDynamicBlocks, TableImage>, DynamicBlockTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kXrefs, TableImage>, XrefTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kReferenceClips, TableImage>, ReferenceClipTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kLayouts, TableImage>, LayoutList>);
static_assert(std::is_same_v<std::variant_alternative_t<kMlineStyles, TableImage>, MlineStyleImage>);
static_assert(std::is_same_v<std::variant_alternative_t<kLastMadeBlock, TableImage>, LastMadeBlock>);
static_assert(std::is_same_v<std::variant_alternative_t<kLinetypes, TableImage>, LinetypeTable>);
static_assert(std::is_same_v<std::variant_alternative_t<kDimStyles, TableImage>, DimStyleTable>);
}  // namespace

// The store keeps a pointer back to its document, so every move below re-points it.
Document::Document() { store_.set_reference_box_source(this); }

Document::Document(Document&& other) noexcept
    : store_(std::move(other.store_)),
      object_refs_(std::move(other.object_refs_)),
      block_members_(std::move(other.block_members_)),
      settings_(std::move(other.settings_)),
      modified_(other.modified_),
      extents_stale_(other.extents_stale_),
      definition_boxes_(std::move(other.definition_boxes_)),
      reference_boxes_stale_(other.reference_boxes_stale_),
      journal_(std::move(other.journal_)),
      frames_(std::move(other.frames_)),
      step_marks_(std::move(other.step_marks_)),
      table_entries_(other.table_entries_) {
  // The moved store still points at other until re-pointed; other's emptied store is pointed back
  // at other.
  store_.set_reference_box_source(this);
  other.store_.set_reference_box_source(&other);
}

Document& Document::operator=(Document&& other) noexcept {
  if (this == &other) return *this;
  store_ = std::move(other.store_);
  object_refs_ = std::move(other.object_refs_);
  block_members_ = std::move(other.block_members_);
  settings_ = std::move(other.settings_);
  modified_ = other.modified_;
  extents_stale_ = other.extents_stale_;
  definition_boxes_ = std::move(other.definition_boxes_);
  reference_boxes_stale_ = other.reference_boxes_stale_;
  journal_ = std::move(other.journal_);
  frames_ = std::move(other.frames_);
  step_marks_ = std::move(other.step_marks_);
  table_entries_ = other.table_entries_;
  store_.set_reference_box_source(this);
  other.store_.set_reference_box_source(&other);
  return *this;
}

void Document::refresh_reference_boxes() {
  // The flag is cleared before reboxing, so a call back into this document while reboxing finds
  // nothing stale and does not start over.
  if (!reference_boxes_stale_) return;
  reference_boxes_stale_ = false;
  definition_boxes_.forget();
  store_.rebox_references();
}

EntityId Document::add_entity(EntityRecord entity) {
  const EntityId id = id_of(entity);
  if (journaling()) {
    // Adding over an existing id replaces it: journal that as its removal.
    if (const EntityRecord* old = store_.get(id))
      journal({JournalEntry::Kind::Removed, id, *old, store_.placement_of(id), std::nullopt, false, std::nullopt});
    // Entries are journaled before the store changes, so the Removed entry still sees the old
    // record and placement.
    journal({JournalEntry::Kind::Added, id, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt});
  }
  touched_if_member(id);
  const EntityStore::Placement placement = store_.insert(std::move(entity));
  // The Added entry was pushed last above; it gets the placement once insert has chosen one, which
  // lets close_step skip a store lookup.
  if (journaling()) journal_.back().placement = placement;
  touched();
  return id;
}

std::vector<EntityId> Document::add_entities(std::vector<EntityRecord> entities) {
  const auto one_by_one = [this, &entities] {
    std::vector<EntityId> ids;
    ids.reserve(entities.size());
    for (EntityRecord& e : entities) ids.push_back(add_entity(std::move(e)));
    return ids;
  };
  // Positions in a batch this large would reach the kNew sentinel, so such batches take the
  // one-at-a-time path.
  if (entities.size() >= FirstSeenPositions::kNew) return one_by_one();
  // The records are read once, for their ids; the checks and the journal
  // walk the compact list of ids.
  std::vector<EntityId> ids;
  ids.reserve(entities.size());
  FirstSeenPositions seen(entities.size());
  const auto id_at = [&ids](std::uint32_t at) -> const EntityId& { return ids[at]; };
  for (const EntityRecord& entity : entities) {
    const EntityId& id = id_of(entity);
    // An id twice in one batch replaces its first entity: journaled as
    // add_entity journals it, one at a time.
    if (seen.insert(id, static_cast<std::uint32_t>(ids.size()), id_at) != FirstSeenPositions::kNew)
      return one_by_one();
    ids.push_back(id);
  }
  const bool keep = journaling();
  const std::size_t first_entry = journal_.size();
  bool replaces = false;
  if (keep) {
    reserve_journal(ids.size());
    for (const EntityId& id : ids) {
      if (const EntityRecord* old = store_.get(id)) {
        journal({JournalEntry::Kind::Removed, id, *old, store_.placement_of(id), std::nullopt, false, std::nullopt});
        replaces = true;
      }
      journal({JournalEntry::Kind::Added, id, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt});
    }
  }
  const std::vector<EntityStore::Placement> placements = store_.insert_batch(std::move(entities));
  // Each addition's entry keeps where its entity went, so closing the step
  // need not look every new entity up again. With no replacement among them
  // the entries are the batch's own, in order.
  if (keep && !replaces && journal_.size() - first_entry == placements.size())
    for (std::size_t i = 0; i < placements.size(); ++i) journal_[first_entry + i].placement = placements[i];
  if (!ids.empty()) touched();
  return ids;
}

// Assumes none of the ids is in the store and none repeats: no Removed entries are journaled and
// block membership is not checked, unlike add_entities.
std::vector<EntityId> Document::add_new_entities(std::vector<EntityRecord> entities) {
  std::vector<EntityId> ids;
  ids.reserve(entities.size());
  for (const EntityRecord& entity : entities) ids.push_back(id_of(entity));
  if (ids.empty()) return ids;
  const bool keep = journaling();
  const std::size_t first_entry = journal_.size();
  if (keep) {
    reserve_journal(ids.size());
    for (const EntityId& id : ids)
      journal_.push_back({JournalEntry::Kind::Added, id, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt});
  }
  const std::vector<EntityStore::Placement> placements = store_.insert_batch(std::move(entities));
  if (keep)
    for (std::size_t i = 0; i < placements.size(); ++i) journal_[first_entry + i].placement = placements[i];
  touched();
  return ids;
}

void Document::restore_entity(EntityRecord entity, EntityStore::Placement placement) {
  const EntityId id = id_of(entity);
  if (journaling()) {
    if (const EntityRecord* old = store_.get(id))
      journal({JournalEntry::Kind::Removed, id, *old, store_.placement_of(id), std::nullopt, false, std::nullopt});
    // The Added entry carries no placement, so close_step reads where the restored entity went
    // from the store.
    journal({JournalEntry::Kind::Added, id, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt});
  }
  touched_if_member(id);
  store_.restore(std::move(entity), placement);
  touched();
}

std::optional<EntityRecord> Document::remove_entity(const EntityId& id) {
  // The document counts as modified even when the id is absent; extents go stale only on a real
  // removal.
  modified_ = true;
  auto removed = store_.erase(id);
  if (!removed) return std::nullopt;
  extents_stale_ = true;
  touched_if_member(id);
  // The before-image is copied only when a step or transaction keeps it.
  if (journaling())
    journal({JournalEntry::Kind::Removed, id, removed->first, removed->second, std::nullopt, false, std::nullopt});
  return std::move(removed->first);
}

std::size_t Document::remove_entities(const std::vector<EntityId>& ids) {
  if (ids.empty()) return 0;
  modified_ = true;
  // Membership is checked for every id before anything is erased, including ids that turn out to
  // be absent.
  for (const EntityId& id : ids) touched_if_member(id);
  const bool keep = journaling();
  if (keep) reserve_journal(ids.size());
  std::size_t removed = 0;
  // Each before-image moves into the journal: nobody else takes it.
  store_.erase_batch(ids, [&](EntityRecord&& entity, EntityStore::Placement placement) {
    ++removed;
    if (!keep) return;
    const EntityId id = id_of(entity);
    journal_.push_back(
        {JournalEntry::Kind::Removed, id, std::move(entity), placement, std::nullopt, false, std::nullopt});
  });
  if (removed > 0) extents_stale_ = true;
  return removed;
}

std::size_t Document::move_in_draw_order(const std::vector<EntityId>& ids, DrawOrderMove where, DrawSeq anchor) {
  // An empty result means no id was in the store, and nothing is marked modified or journaled.
  DrawPositions before = store_.move_in_order(ids, where, anchor);
  if (before.empty()) return 0;
  modified_ = true;
  std::size_t moved = 0;
  // Counts the listed ids the store holds; the store's positions before the move go into one
  // Reordered entry.
  for (const EntityId& id : ids) moved += store_.contains(id) ? 1 : 0;
  if (journaling()) {
    JournalEntry entry{JournalEntry::Kind::Reordered, EntityId{}, std::nullopt, std::nullopt, std::nullopt, false,
                       std::nullopt};
    entry.positions_before = std::move(before);
    journal(std::move(entry));
  }
  return moved;
}

void Document::set_draw_positions(const DrawPositions& positions) {
  DrawPositions before;
  before.reserve(positions.size());
  for (const auto& [id, seq] : positions)
    if (const auto placement = store_.placement_of(id)) before.emplace_back(id, placement->seq);
  if (before.empty()) return;
  store_.set_positions(positions);
  modified_ = true;
  if (journaling()) {
    JournalEntry entry{JournalEntry::Kind::Reordered, EntityId{}, std::nullopt, std::nullopt, std::nullopt, false,
                       std::nullopt};
    entry.positions_before = std::move(before);
    journal(std::move(entry));
  }
}

std::optional<EntityRecord> Document::replace_entity(const EntityId& id, EntityRecord entity) {
  // Membership is checked before the replace, so it happens even if the id turns out to be absent.
  touched_if_member(id);
  auto previous = store_.replace(id, std::move(entity));
  if (!previous) return std::nullopt;
  touched();
  if (journaling())
    journal({JournalEntry::Kind::Modified, id, *previous, std::nullopt, std::nullopt, false, std::nullopt});
  return previous;
}

std::size_t Document::replace_entities(std::vector<EntityRecord> entities) {
  if (entities.empty()) return 0;
  // Skipped when no entity is a block member, which saves one membership check per record.
  if (!block_members_.empty())
    for (const EntityRecord& entity : entities) touched_if_member(id_of(entity));
  const bool keep = journaling();
  if (keep) reserve_journal(entities.size());
  std::size_t replaced = 0;
  // Each before-image moves into the journal: nobody else takes it.
  store_.replace_batch(std::move(entities), [&](EntityRecord&& previous) {
    ++replaced;
    if (!keep) return;
    const EntityId id = id_of(previous);
    journal_.push_back(
        {JournalEntry::Kind::Modified, id, std::move(previous), std::nullopt, std::nullopt, false, std::nullopt});
  });
  if (replaced > 0) touched();
  return replaced;
}

void Document::reindex_entity(const EntityId& id) {
  touched_if_member(id);
  store_.reindex(id);
  touched();
}

std::vector<EraseOutcome> Document::erase_entities(const std::vector<EntityId>& ids) {
  std::vector<EraseOutcome> outcomes;
  outcomes.reserve(ids.size());

  // Erases one id by the reference rules; owned entities follow silently.
  auto erase_one = [this](const EntityId& id, auto& self) -> EraseOutcome {
    if (!store_.contains(id)) return {};
    if (auto handle = store_.handle_of(id)) {
      // Any hard pointer or hard owner aimed at this handle, from any holder, refuses the erase
      // and names that holder; nothing has been changed yet.
      for (const auto& [holder, refs] : object_refs_) {
        for (const ObjectRef& ref : refs) {
          if (ref.handle == *handle &&
              (ref.kind == ObjectRef::Kind::HardPointer || ref.kind == ObjectRef::Kind::HardOwner))
            return {EraseOutcome::Kind::Refused, std::nullopt, holder};
        }
      }
      for (auto& [holder, refs] : object_refs_) {
        const auto soft_to_this = [&](const ObjectRef& ref) {
          return ref.handle == *handle &&
                 (ref.kind == ObjectRef::Kind::SoftPointer || ref.kind == ObjectRef::Kind::SoftOwner);
        };
        // Each holder with a soft reference here has its whole list journaled once, then those
        // references are nulled to a soft pointer with handle 0.
        if (std::none_of(refs.begin(), refs.end(), soft_to_this)) continue;
        if (journaling())
          journal({JournalEntry::Kind::RefsChanged, holder, std::nullopt, std::nullopt, refs, false, std::nullopt});
        for (ObjectRef& ref : refs)
          if (soft_to_this(ref)) ref = {ObjectRef::Kind::SoftPointer, 0};
      }
    }
    std::vector<EntityId> owned;
    if (auto it = object_refs_.find(id); it != object_refs_.end()) {
      for (const ObjectRef& ref : it->second) {
        if (ref.kind != ObjectRef::Kind::HardOwner) continue;
        if (auto owned_id = store_.id_of_handle(ref.handle); owned_id && *owned_id != id)
          owned.push_back(*owned_id);
      }
      // This entity's own references are cleared before its children are erased. Otherwise each
      // child's check would find this hard owner pointing at it and refuse.
      set_object_refs(id, {});
    }
    // Children go first; their outcomes are not reported.
    for (const EntityId& child : owned) self(child, self);
    EraseOutcome outcome;
    outcome.removed = remove_entity(id);
    outcome.kind = outcome.removed ? EraseOutcome::Kind::Removed : EraseOutcome::Kind::Missing;
    return outcome;
  };

  for (const EntityId& id : ids) outcomes.push_back(erase_one(id, erase_one));
  return outcomes;
}

std::vector<const EntityRecord*> Document::ordered_entities() const {
  std::vector<const EntityRecord*> out;
  out.reserve(store_.size());
  store_.for_each_ordered([&out](const EntityRecord& e) { out.push_back(&e); });
  return out;
}

const std::vector<ObjectRef>* Document::object_refs(const EntityId& id) const {
  auto it = object_refs_.find(id);
  // Null when the entity has no references; set_object_refs never stores an empty list.
  return it == object_refs_.end() ? nullptr : &it->second;
}

void Document::set_object_refs(const EntityId& id, std::vector<ObjectRef> refs) {
  if (journaling()) {
    auto it = object_refs_.find(id);
    std::optional<std::vector<ObjectRef>> before;
    if (it != object_refs_.end()) before = it->second;
    journal({JournalEntry::Kind::RefsChanged, id, std::nullopt, std::nullopt, std::move(before), false, std::nullopt});
  }
  // An empty list erases the entry, so having no list and having an empty list are the same state.
  if (refs.empty()) object_refs_.erase(id);
  else object_refs_[id] = std::move(refs);
}

void Document::set_block_member(const EntityId& id, bool member) {
  const bool was = block_members_.count(id) != 0;
  // Setting the current state again is a no-op and journals nothing.
  if (was == member) return;
  definitions_touched();
  journal({JournalEntry::Kind::MembershipChanged, id, std::nullopt, std::nullopt, std::nullopt, was, std::nullopt});
  if (member) block_members_.insert(id);
  else block_members_.erase(id);
}

// --- transactions and recorded steps -----------------------------------------

void Document::begin_transaction() {
  // Snapshots the journal length, the number of open steps, a full copy of the settings and both
  // flags; frames nest.
  frames_.push_back({journal_.size(), step_marks_.size(), settings_, modified_, extents_stale_});
}

bool Document::commit_transaction() {
  if (frames_.empty()) return false;
  frames_.pop_back();
  // The frame's entries stay in the journal for an outer frame or open step; they are dropped only
  // if nothing is journaling.
  release_journal_if_idle();
  refresh_reference_boxes();
  return true;
}

void Document::undo_entry(JournalEntry& e) {
  // Each case reverses one journal entry straight in the store or maps, without journaling again.
  touched_if_member(e.id);
  switch (e.kind) {
    case JournalEntry::Kind::Added:
      store_.erase(e.id);
      break;
    case JournalEntry::Kind::Modified:
      store_.replace(e.id, std::move(*e.before));
      break;
    case JournalEntry::Kind::Removed:
      store_.restore(std::move(*e.before), *e.placement);
      break;
    case JournalEntry::Kind::RefsChanged:
      if (e.refs_before) object_refs_[e.id] = std::move(*e.refs_before);
      else object_refs_.erase(e.id);
      break;
    case JournalEntry::Kind::MembershipChanged:
      definitions_touched();
      if (e.was_member) block_members_.insert(e.id);
      else block_members_.erase(e.id);
      break;
    case JournalEntry::Kind::Reordered:
      store_.set_positions(*e.positions_before);
      break;
    case JournalEntry::Kind::TableChanged:
      assign_table(std::move(*e.table_before));
      break;
  }
}

void Document::assign_table(TableImage image) {
  // Every assigned table marks the definitions touched, whichever table it is.
  definitions_touched();
  std::visit(
      [this](auto& image) {
        using T = std::decay_t<decltype(image)>;
        if constexpr (std::is_same_v<T, LayerTable>) settings_.tables.layers = std::move(image);
        else if constexpr (std::is_same_v<T, BlockTable>) settings_.blocks.definitions = std::move(image);
        else if constexpr (std::is_same_v<T, SysvarTable>) settings_.sysvars = std::move(image);
        else if constexpr (std::is_same_v<T, UcsTable>) settings_.tables.ucs = std::move(image);
        else if constexpr (std::is_same_v<T, TextStyleTable>) settings_.tables.text_styles = std::move(image);
        else if constexpr (std::is_same_v<T, GroupTable>) settings_.groups = std::move(image);
        else if constexpr (std::is_same_v<T, DynamicBlockTable>) settings_.blocks.dynamic_blocks = std::move(image);
        else if constexpr (std::is_same_v<T, XrefTable>) settings_.blocks.xrefs = std::move(image);
        else if constexpr (std::is_same_v<T, ReferenceClipTable>) settings_.blocks.clips = std::move(image);
        else if constexpr (std::is_same_v<T, LayoutList>) settings_.layouts = std::move(image);
        else if constexpr (std::is_same_v<T, MlineStyleImage>) {
          settings_.tables.mline_styles = std::move(image.styles);
          settings_.tables.current_mline_style = std::move(image.current);
        } else if constexpr (std::is_same_v<T, LastMadeBlock>) settings_.blocks.last_made = std::move(image.name);
        else if constexpr (std::is_same_v<T, LinetypeTable>) settings_.tables.linetypes = std::move(image);
        else if constexpr (std::is_same_v<T, DimStyleTable>) settings_.tables.dim_styles = std::move(image);
        else if (image.name) settings_.sysvars.set_text("CLAYER", std::move(*image.name));
      },
      image);
}

void Document::put_table(TableImage image) {
  journal_table(image.index());
  // Groups and dynamic blocks mark the document modified here, as change_groups and
  // change_dynamic_blocks do.
  if (std::holds_alternative<GroupTable>(image) || std::holds_alternative<DynamicBlockTable>(image)) modified_ = true;
  assign_table(std::move(image));
}

void Document::rollback_transaction() {
  if (frames_.empty()) return;
  // A step opened after this frame began is still open: its record must see the rollback, so
  // replay goes through journaled mutators instead.
  if (step_marks_.size() > frames_.back().steps_open) return rollback_into_open_step();
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  // Entries are undone newest first, so each one finds the state it was recorded against.
  while (journal_.size() > frame.mark) {
    undo_entry(journal_.back());
    journal_.pop_back();
  }
  // The settings snapshot replaces all tables at once, on top of any table entries just undone.
  settings_ = std::move(frame.settings);
  modified_ = frame.modified;
  extents_stale_ = frame.extents_stale;
  release_journal_if_idle();
  // The definitions and clips may be back to what they were.
  definitions_touched();
  refresh_reference_boxes();
}

void Document::rollback_into_open_step() {
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  // Steps that closed inside the frame are in the undo history already:
  // their changes are taken back by new, journaled changes, which the open
  // step records like any other. Each entry is copied before it is replayed,
  // since replaying journals more.
  for (std::size_t i = journal_.size(); i-- > frame.mark;) {
    // The copy matters: replaying appends to journal_, which can reallocate and leave a reference
    // to it dangling.
    JournalEntry e = journal_[i];
    switch (e.kind) {
      case JournalEntry::Kind::Added: remove_entity(e.id); break;
      case JournalEntry::Kind::Modified:
        replace_entity(e.id, std::move(*e.before));
        // Reindexing after the replace brings the restored record's index entries up to date.
        reindex_entity(e.id);
        break;
      case JournalEntry::Kind::Removed: restore_entity(std::move(*e.before), *e.placement); break;
      case JournalEntry::Kind::RefsChanged:
        set_object_refs(e.id, e.refs_before ? std::move(*e.refs_before) : std::vector<ObjectRef>{});
        break;
      case JournalEntry::Kind::MembershipChanged: set_block_member(e.id, e.was_member); break;
      case JournalEntry::Kind::Reordered: set_draw_positions(*e.positions_before); break;
      case JournalEntry::Kind::TableChanged: put_table(std::move(*e.table_before)); break;
    }
  }
  // The settings snapshot, modified_ and extents_stale_ are not restored on this path; the tables
  // come back only through put_table.
  definitions_touched();
  refresh_reference_boxes();
}

std::vector<ChangeRecord> Document::transaction_changes() const {
  std::vector<ChangeRecord> out;
  if (frames_.empty()) return out;
  // Lists adds, removals and modifications since the innermost frame began, in journal order; an
  // entity touched twice appears twice.
  for (std::size_t i = frames_.back().mark; i < journal_.size(); ++i) {
    const JournalEntry& e = journal_[i];
    switch (e.kind) {
      case JournalEntry::Kind::Added: out.push_back({ChangeRecord::Kind::Added, e.id}); break;
      case JournalEntry::Kind::Removed: out.push_back({ChangeRecord::Kind::Removed, e.id}); break;
      case JournalEntry::Kind::Modified: out.push_back({ChangeRecord::Kind::Modified, e.id}); break;
      default: break;
    }
  }
  return out;
}

JournalMark Document::begin_step() {
  // The returned mark is what the caller later passes to end_step or close_step.
  step_marks_.push_back(journal_.size());
  return journal_.size();
}

std::vector<NetChange> Document::end_step(JournalMark mark) { return close_step(mark).entities; }

StepChanges Document::close_step(JournalMark mark, bool keep_unchanged) {
  refresh_reference_boxes();
  StepChanges out;
  std::vector<NetChange>& changes = out.entities;
  // The outermost step's journal is dropped once it closes: its images are
  // taken, not copied.
  const bool last_reader = frames_.empty() && step_marks_.size() <= 1;
  const auto take = [last_reader]<class T>(T& image) -> T {
    if (last_reader) return std::move(image);
    return image;
  };
  // min keeps a mark past the journal's end from underflowing into a huge count.
  const std::size_t entries = journal_.size() - std::min(mark, journal_.size());
  changes.reserve(entries);
  FirstSeenPositions seen(entries);
  const auto id_at = [&changes](std::uint32_t at) -> const EntityId& { return changes[at].id; };
  // Per change: a later entry touched its entity again, or moved it in draw
  // order, so where it ends is read from the store.
  std::vector<std::uint8_t> touched_again;
  touched_again.reserve(entries);
  // The store does not change while the step closes: what a look-up in the
  // first pass found serves the second, one probe per changed entity.
  struct LookedUp {
    bool done = false;
    std::optional<EntityStore::View> view;
  };
  std::vector<LookedUp> looked_up;
  looked_up.reserve(entries);
  std::unordered_set<EntityId> order_seen;
  std::array<bool, std::variant_size_v<TableImage>> table_seen{};
  for (std::size_t i = mark; i < journal_.size(); ++i) {
    JournalEntry& e = journal_[i];
    if (e.kind == JournalEntry::Kind::TableChanged) {
      const std::size_t table = e.table_before->index();
      // Only the first entry per table holds the image from before the step; the image after is
      // the current table.
      if (table_seen[table]) continue;
      table_seen[table] = true;
      out.tables.push_back({take(*e.table_before), table_image(table), i});
      continue;
    }
    if (e.kind == JournalEntry::Kind::Reordered) {
      for (const auto& [id, seq] : *e.positions_before) {
        if (order_seen.insert(id).second) out.order_before.emplace_back(id, seq);
        // The first before-position per id is the one that counts. A change already seen is marked
        // touched again, since its stored placement is no longer where it ends.
        if (const std::uint32_t at = seen.find(id, id_at); at != FirstSeenPositions::kNew) touched_again[at] = 1;
      }
      continue;
    }
    // Reference and membership entries do not appear in the step's net changes.
    if (e.kind == JournalEntry::Kind::RefsChanged || e.kind == JournalEntry::Kind::MembershipChanged) continue;
    if (const std::uint32_t at = seen.insert(e.id, static_cast<std::uint32_t>(changes.size()), id_at);
        at != FirstSeenPositions::kNew) {
      touched_again[at] = 1;
      continue;
    }
    NetChange& change = changes.emplace_back();
    touched_again.push_back(0);
    LookedUp& found = looked_up.emplace_back();
    change.id = e.id;
    change.first_entry = i;
    // The first entry for an id tells what it was before the step.
    if (e.kind == JournalEntry::Kind::Removed) {
      change.before = take(e.before);
      change.placement = e.placement;
    } else if (e.kind != JournalEntry::Kind::Added) {
      change.before = take(e.before);
      // Modified entries carry no placement, so the entity's current view gives one; it is kept
      // for the second pass.
      found = {true, store_.view(e.id)};
      if (found.view) change.placement = EntityStore::Placement{found.view->handle, found.view->seq};
    }
  }
  for (std::size_t k = 0; k < changes.size(); ++k) {
    NetChange& change = changes[k];
    const JournalEntry& first = journal_[change.first_entry];
    if (first.kind == JournalEntry::Kind::Added && first.placement && !touched_again[k]) {
      // Added by the step and left alone since: it is where it went.
      change.placement_after = first.placement;
      continue;
    }
    // An entity gone from the store gets neither after nor placement_after; after is taken only
    // when there was a before.
    if (const auto now = looked_up[k].done ? looked_up[k].view : store_.view(change.id)) {
      if (change.before) change.after = now->entity;
      change.placement_after = EntityStore::Placement{now->handle, now->seq};
    }
    // A Modified entry's placement is the entity's own; for one removed later
    // in the step, the removal entry holds it.
    if (!change.placement && change.before) {
      for (std::size_t i = mark; i < journal_.size(); ++i)
        if (journal_[i].kind == JournalEntry::Kind::Removed && journal_[i].id == change.id) {
          change.placement = journal_[i].placement;
          break;
        }
    }
  }
  std::erase_if(changes, [keep_unchanged](const NetChange& c) {
    // Added and then removed within the step leaves neither before nor a placement after, so it
    // nets to nothing; an identical before and after is dropped unless keep_unchanged is set.
    return (!c.before && !c.placement_after) || (!keep_unchanged && c.before && c.after && *c.before == *c.after);
  });
  std::erase_if(out.tables, [](const TableNetChange& t) { return t.before == t.after; });
  // A moved entity removed later in the step is put back by its removal.
  std::erase_if(out.order_before, [&](const std::pair<EntityId, DrawSeq>& p) {
    const auto placement = store_.placement_of(p.first);
    if (!placement || placement->seq == p.second) return true;
    out.order_after.emplace_back(p.first, placement->seq);
    return false;
  });
  if (!step_marks_.empty()) step_marks_.pop_back();
  // A frame opened in this step and still open outlives it: steps opened
  // from now on are inside the frame.
  for (Frame& frame : frames_) frame.steps_open = std::min(frame.steps_open, step_marks_.size());
  release_journal_if_idle();
  return out;
}

JournalMark Document::innermost_mark() const {
  // The later of the innermost frame's start and the innermost step's start; entries at or after
  // it belong to the current scope.
  JournalMark mark = 0;
  if (!frames_.empty()) mark = frames_.back().mark;
  if (!step_marks_.empty()) mark = std::max(mark, step_marks_.back());
  return mark;
}

TableImage Document::table_image(std::size_t index) const {
  switch (index) {
    case kLayers: return settings_.tables.layers;
    case kCurrentLayer: return CurrentLayerName{settings_.sysvars.get_text("CLAYER")};
    case kSysvars: return settings_.sysvars;
    case kUcs: return settings_.tables.ucs;
    case kTextStyles: return settings_.tables.text_styles;
    case kGroups: return settings_.groups;
    case kDynamicBlocks: return settings_.blocks.dynamic_blocks;
    case kXrefs: return settings_.blocks.xrefs;
    case kReferenceClips: return settings_.blocks.clips;
    case kLayouts: return settings_.layouts;
    case kMlineStyles: return MlineStyleImage{settings_.tables.mline_styles, settings_.tables.current_mline_style};
    case kLastMadeBlock: return LastMadeBlock{settings_.blocks.last_made};
    case kLinetypes: return settings_.tables.linetypes;
    case kDimStyles: return settings_.tables.dim_styles;
    // kBlockDefinitions, and any index not listed, falls to the default.
    default: return settings_.blocks.definitions;
  }
}

void Document::journal_table(std::size_t index) {
  if (!journaling()) return;
  // table_entries_ holds where this table was last journaled. That entry is reused only if it is
  // still in the journal, inside the innermost scope, and still a TableChanged for this table,
  // since the journal may have been cleared and refilled.
  const std::size_t at = table_entries_[index];
  if (at < journal_.size() && at >= innermost_mark() && journal_[at].kind == JournalEntry::Kind::TableChanged &&
      journal_[at].table_before->index() == index)
    return;
  JournalEntry entry;
  entry.kind = JournalEntry::Kind::TableChanged;
  // The image is taken before the caller edits, so each change_* accessor must be called again for
  // edits in a new scope.
  entry.table_before = table_image(index);
  table_entries_[index] = journal_.size();
  journal_.push_back(std::move(entry));
}

LayerTable& Document::change_layers() {
  journal_table(kLayers);
  return settings_.tables.layers;
}

BlockTable& Document::change_block_definitions() {
  journal_table(kBlockDefinitions);
  // Block definitions and reference clips also mark the definitions touched, since they feed
  // reference boxes.
  definitions_touched();
  return settings_.blocks.definitions;
}

SysvarTable& Document::change_sysvars() {
  journal_table(kSysvars);
  return settings_.sysvars;
}

UcsTable& Document::change_ucs() {
  journal_table(kUcs);
  return settings_.tables.ucs;
}

TextStyleTable& Document::change_text_styles() {
  journal_table(kTextStyles);
  return settings_.tables.text_styles;
}

DynamicBlockTable& Document::change_dynamic_blocks() {
  journal_table(kDynamicBlocks);
  // Groups and dynamic blocks mark the document modified as soon as they are handed out, whether
  // or not the caller edits them.
  modified_ = true;
  return settings_.blocks.dynamic_blocks;
}

XrefTable& Document::change_xrefs() {
  journal_table(kXrefs);
  return settings_.blocks.xrefs;
}

ReferenceClipTable& Document::change_reference_clips() {
  journal_table(kReferenceClips);
  definitions_touched();
  return settings_.blocks.clips;
}

GroupTable& Document::change_groups() {
  journal_table(kGroups);
  modified_ = true;
  return settings_.groups;
}

LayoutList& Document::change_layouts() {
  journal_table(kLayouts);
  return settings_.layouts;
}

NamedTable<MlineStyle>& Document::change_mline_styles() {
  journal_table(kMlineStyles);
  return settings_.tables.mline_styles;
}

void Document::set_current_mline_style(std::string name) {
  journal_table(kMlineStyles);
  settings_.tables.current_mline_style = std::move(name);
}

LinetypeTable& Document::change_linetypes() {
  journal_table(kLinetypes);
  return settings_.tables.linetypes;
}

DimStyleTable& Document::change_dim_styles() {
  journal_table(kDimStyles);
  return settings_.tables.dim_styles;
}

void Document::set_last_made_block(std::string name) {
  journal_table(kLastMadeBlock);
  settings_.blocks.last_made = std::move(name);
}

void Document::set_current_layer_name(std::string name) {
  journal_table(kCurrentLayer);
  settings_.sysvars.set_text("CLAYER", std::move(name));
}

void Document::reserve_journal(std::size_t more) {
  // Grown by doubling at least: many small batches in one step stay linear.
  const std::size_t wanted = journal_.size() + more;
  if (wanted > journal_.capacity()) journal_.reserve(std::max(wanted, 2 * journal_.capacity()));
}

void Document::release_journal_if_idle() {
  // With no frame or step open, the journal's entries and its memory are given back.
  if (!journaling()) {
    journal_.clear();
    journal_.shrink_to_fit();
  }
}

bool is_entity_hidden(const LayerTable& layers, const EntityRecord& entity) {
  const EntityProperties& p = props(entity);
  if (!p.visible) return true;
  const Layer* layer = layers.find_by_id(p.layer);
  // A layer id missing from the table does not hide the entity; only its visible flag does.
  return layer && (!layer->on || layer->frozen);
}

std::unordered_set<LayerId> hidden_layer_ids(const LayerTable& layers) {
  std::unordered_set<LayerId> hidden;
  for (const Layer& layer : layers.records())
    if (!layer.on || layer.frozen) hidden.insert(layer.id);
  return hidden;
}

std::optional<Box3> drawing_extents(const Document& doc) {
  const auto hidden_layers = hidden_layer_ids(doc.layers());
  const Space shown = displayed_space(doc);

  std::optional<Box3> extents;
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const EntityProperties& p = props(entity);
    // Only entities in the displayed space count; block members, invisible entities and those on
    // off or frozen layers are left out.
    if (p.space != shown || doc.is_block_member(p.id) || !p.visible || hidden_layers.count(p.layer)) return;
    const auto box = doc.store().box_of(p.id);
    // Entities without a box, or whose box has no finite x range, are skipped.
    if (!box || !has_finite_x_range(*box)) return;
    if (!extents) {
      extents = *box;
      return;
    }
    // Only x and y are merged; z keeps the values from the first box counted.
    extents->min.x = std::fmin(extents->min.x, box->min.x);
    extents->min.y = std::fmin(extents->min.y, box->min.y);
    extents->max.x = std::fmax(extents->max.x, box->max.x);
    extents->max.y = std::fmax(extents->max.y, box->max.y);
  });
  return extents;
}

std::vector<EntityId> entities_of_type(const Document& doc, std::string_view type_name) {
  // Example: "  insert " becomes "INSERT", which matches block references as well as any kind
  // named INSERT; block members are never listed.
  const std::string wanted = to_upper_ascii(trim(type_name));
  std::vector<EntityId> out;
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    if (doc.is_block_member(id_of(entity))) return;
    const EntityKind kind = kind_of(entity);
    if (to_upper_ascii(entity_kind_name(kind)) == wanted || (wanted == "INSERT" && kind == EntityKind::Block))
      out.push_back(id_of(entity));
  });
  return out;
}

}  // namespace cad

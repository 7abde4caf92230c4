// The drawing database: the entity store, the named tables and the system
// variables of one drawing, with its modified and extents-stale flags. Every
// change of the entity store goes through add/remove/replace/reindex here, and
// every change of a table (layers, the current layer, block definitions,
// system variables, coordinate systems, text, dimension and multiline
// styles, linetypes, layouts, external references) through its change_
// accessor; while a transaction or a recorded step is open each change is
// journaled with its before-image, so rollback and undo never copy the whole
// drawing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/core/blocks.h"
#include "cad/core/definition_boxes.h"
#include "cad/core/entity_store.h"
#include "cad/core/groups.h"
#include "cad/core/journal.h"
#include "cad/core/layouts.h"
#include "cad/core/sysvars.h"
#include "cad/core/tables.h"

namespace cad {

// What erase_entities did with one id.
struct EraseOutcome {
  enum class Kind { Removed, Missing, Refused };
  Kind kind = Kind::Missing;
  std::optional<EntityRecord> removed;
  std::optional<EntityId> refused_by;  // an entity holding a hard reference to it
};

// Everything of a document but its entities: small enough to copy whole
// when a transaction opens.
struct DocumentSettings {
  DrawingTables tables = DrawingTables::defaults();
  SysvarTable sysvars = SysvarTable::with_defaults();
  BlocksState blocks;
  LayoutList layouts;
  GroupTable groups;
  bool operator==(const DocumentSettings&) const = default;
};

class Document : private ReferenceBoxSource {
  friend class DocumentLoading;

 public:
  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  // The store asks its document for the boxes of block references: a moved
  // document points its store at its new self.
  Document(Document&& other) noexcept;
  Document& operator=(Document&& other) noexcept;
  ~Document() override = default;

  // --- entity store -------------------------------------------------------
  EntityId add_entity(EntityRecord entity);
  // Adds many entities, as add_entity would one by one, their boxes indexed
  // as one batch; answers their ids in order.
  std::vector<EntityId> add_entities(std::vector<EntityRecord> entities);
  // As add_entities, for entities the caller has just given new random ids
  // (Uuid::random_v4), which no stored entity and no other in the batch can
  // hold: nothing is replaced, so no id is looked up first. In a drawing of
  // hundreds of thousands each such look-up misses every cache, and a
  // batch that large pays for the misses more than for anything else it
  // journals.
  std::vector<EntityId> add_new_entities(std::vector<EntityRecord> entities);
  std::optional<EntityRecord> remove_entity(const EntityId& id);
  // Removes many entities, as remove_entity would one by one; a removal of a
  // large share of the drawing repacks the spatial index once instead of
  // taking each box out. Ids not stored are passed over. Answers how many
  // were removed.
  std::size_t remove_entities(const std::vector<EntityId>& ids);
  std::optional<EntityRecord> replace_entity(const EntityId& id, EntityRecord entity);
  // Replaces many entities, each under its own id, as replace_entity would
  // one by one; a batch that is a large share of the drawing repacks the
  // spatial index once instead of moving each box. Entities not stored are
  // passed over. Answers how many were replaced.
  std::size_t replace_entities(std::vector<EntityRecord> entities);
  void reindex_entity(const EntityId& id);
  // Moves entities together in draw order, keeping their relative order
  // (EntityStore::move_in_order); journaled with the former positions so
  // undo and rollback restore the old order. Answers how many moved.
  std::size_t move_in_draw_order(const std::vector<EntityId>& ids, DrawOrderMove where, DrawSeq anchor = 0);
  void set_draw_positions(const DrawPositions& positions);
  // Removal that respects object references: refuses entities held by a hard
  // reference, clears soft references to them and erases what they own.
  std::vector<EraseOutcome> erase_entities(const std::vector<EntityId>& ids);
  // Puts an entity back with the handle and draw position it had (undo of an erase).
  void restore_entity(EntityRecord entity, EntityStore::Placement placement);

  const EntityRecord* get_entity(const EntityId& id) const { return store_.get(id); }
  std::optional<Handle> handle_of(const EntityId& id) const { return store_.handle_of(id); }
  std::size_t entity_count() const { return store_.size(); }
  const EntityStore& store() const { return store_; }

  // Entities in draw order.
  std::vector<const EntityRecord*> ordered_entities() const;

  // --- object references (handles held by entities, as read from files) ----
  const std::vector<ObjectRef>* object_refs(const EntityId& id) const;
  void set_object_refs(const EntityId& id, std::vector<ObjectRef> refs);

  // --- block-definition members (never drawn, measured or listed) ----------
  // Most drawings have no blocks: the whole-drawing walks then ask nothing of the set.
  bool is_block_member(const EntityId& id) const { return !block_members_.empty() && block_members_.count(id) != 0; }
  void set_block_member(const EntityId& id, bool member);
  const std::unordered_set<EntityId>& block_members() const { return block_members_; }
  // Boxes block references anew when a definition, a member or a clip
  // changed since they were boxed (the changed boxes move in the index as
  // one batch). Closing a step or a transaction does it; so must a caller
  // that changes definitions outside both and then asks the index.
  void refresh_reference_boxes();

  // --- tables and settings ------------------------------------------------
  // Tables whose changes undo records are changed through these: while a
  // step or transaction is open, the table's before-copy is journaled once.
  LayerTable& change_layers();
  BlockTable& change_block_definitions();
  SysvarTable& change_sysvars();
  UcsTable& change_ucs();
  TextStyleTable& change_text_styles();
  // Named groups; a change also marks the document modified.
  GroupTable& change_groups();
  // The dynamic-block records (a change marks the document modified, as a
  // change of a visibility state does), the external references and the
  // clip settings of clipped references.
  DynamicBlockTable& change_dynamic_blocks();
  XrefTable& change_xrefs();
  ReferenceClipTable& change_reference_clips();
  // The layouts with their page setups, the current layout and the space
  // worked in.
  LayoutList& change_layouts();
  NamedTable<MlineStyle>& change_mline_styles();
  void set_current_mline_style(std::string name);
  LinetypeTable& change_linetypes();
  DimStyleTable& change_dim_styles();
  // The block INSERT offers first.
  void set_last_made_block(std::string name);
  // Sets CLAYER, journaled like a table.
  void set_current_layer_name(std::string name);
  // Puts a whole table back as an image holds it (undo and redo of a table
  // kept whole), journaled like any change of it.
  void put_table(TableImage image);

  // Read only: changes go through the change_ accessors above.
  const DrawingTables& tables() const { return settings_.tables; }
  const LayerTable& layers() const { return settings_.tables.layers; }
  const SysvarTable& sysvars() const { return settings_.sysvars; }
  const BlocksState& blocks() const { return settings_.blocks; }
  const GroupTable& groups() const { return settings_.groups; }
  const LayoutList& layouts() const { return settings_.layouts; }

  // --- transactions -------------------------------------------------------
  // Nested frames that make a multi-entity edit all-or-nothing.
  void begin_transaction();
  // Keeps the changes; false when no transaction is open.
  bool commit_transaction();
  // Puts back entities, tables and flags as they were when the innermost
  // frame opened; does nothing when none is open. A frame that outlived
  // recorded steps (a command that commits each of its steps and can still
  // be cancelled whole) is rolled back by changes of the step open now,
  // which records them: the flags stay, and undo brings the steps' changes
  // back.
  void rollback_transaction();
  std::size_t transaction_depth() const { return frames_.size(); }
  // What the innermost frame has changed so far, in order.
  std::vector<ChangeRecord> transaction_changes() const;

  // --- recorded steps -----------------------------------------------------
  // Opens a step: from here every change is journaled. Steps nest.
  JournalMark begin_step();
  // Closes a step and answers the net change of each entity it touched, in the
  // order they were first touched.
  std::vector<NetChange> end_step(JournalMark mark);
  // Closes a step and answers what it changed: entities (those that end as
  // they began only when `keep_unchanged`) and journaled tables.
  StepChanges close_step(JournalMark mark, bool keep_unchanged = false);
  // Why an entity the open step added or changed cannot be stored (see
  // entity_fault), or nothing when all of them can.
  std::optional<std::string_view> step_fault(JournalMark mark) const;
  // Closes a step as if it had never run: every change since `mark`, and
  // every transaction frame opened inside it, is taken back unrecorded.
  void discard_step(JournalMark mark);

  // --- flags --------------------------------------------------------------
  bool is_modified() const { return modified_; }
  void set_modified() { modified_ = true; }
  bool extents_stale() const { return extents_stale_; }
  void clear_extents_stale() { extents_stale_ = false; }

 private:
  struct Frame {
    std::size_t mark;
    std::size_t steps_open;  // how many recorded steps were open when it began
    DocumentSettings settings;
    bool modified;
    bool extents_stale;
  };

  void touched() { modified_ = extents_stale_ = true; }
  // What references draw may have changed: boxes are recomputed on the next
  // refresh, and definitions measured anew.
  void definitions_touched() {
    definition_boxes_.forget();
    reference_boxes_stale_ = true;
  }
  void touched_if_member(const EntityId& id) {
    if (!block_members_.empty() && block_members_.count(id)) definitions_touched();
  }
  Box3 reference_box(const BlockEntity& reference) const override {
    return definition_boxes_.reference_box(*this, reference);
  }
  // A load that boxed every reference leaves none to box anew; the
  // definitions it read are measured once, by its first references.
  void bulk_load_ending(bool all_reboxed) override {
    definition_boxes_.forget();
    if (all_reboxed) reference_boxes_stale_ = false;
  }
  bool journaling() const { return !frames_.empty() || !step_marks_.empty(); }
  void journal(JournalEntry entry) {
    if (journaling()) journal_.push_back(std::move(entry));
  }
  // Makes room for `more` entries, growing geometrically.
  void reserve_journal(std::size_t more);
  void release_journal_if_idle();
  void undo_entry(JournalEntry& entry);
  void rollback_into_open_step();
  // Puts a table image in place, unjournaled.
  void assign_table(TableImage image);
  // Where the innermost open step or frame began.
  JournalMark innermost_mark() const;
  // Journals the before-copy of table `index` (of TableImage) unless the
  // innermost step or frame already holds one.
  void journal_table(std::size_t index);
  TableImage table_image(std::size_t index) const;

  EntityStore store_;
  std::unordered_map<EntityId, std::vector<ObjectRef>> object_refs_;
  std::unordered_set<EntityId> block_members_;
  DocumentSettings settings_;
  bool modified_ = false;
  bool extents_stale_ = true;
  DefinitionBoxes definition_boxes_;
  bool reference_boxes_stale_ = false;

  std::vector<JournalEntry> journal_;
  std::vector<Frame> frames_;
  std::vector<JournalMark> step_marks_;
  // Per table of TableImage: the journal position of its latest before-copy.
  std::array<std::size_t, std::variant_size_v<TableImage>> table_entries_{};
};

// What a file reader fills in the document it is building, before any
// drawing holds it: the store and the tables whole, unjournaled. Only the
// readers use it.
class DocumentLoading {
 public:
  explicit DocumentLoading(Document& doc) : doc_(doc) {}
  EntityStore& store() { return doc_.store_; }
  DrawingTables& tables() { return doc_.settings_.tables; }
  LayerTable& layers() { return doc_.settings_.tables.layers; }
  SysvarTable& sysvars() { return doc_.settings_.sysvars; }
  BlocksState& blocks() { return doc_.settings_.blocks; }
  LayoutList& layouts() { return doc_.settings_.layouts; }

 private:
  Document& doc_;
};

// True when the entity is invisible, or its layer exists and is off or frozen.
bool is_entity_hidden(const LayerTable& layers, const EntityRecord& entity);

// The ids of the layers that hide their entities (off or frozen), for walks
// that test many entities: layers are few, so each is decided once.
std::unordered_set<LayerId> hidden_layer_ids(const LayerTable& layers);

// The space the drawing shows now (see displayed_space in layouts.h).
inline Space displayed_space(const Document& doc) { return displayed_space(doc.layouts()); }

// The box over every shown entity of the displayed space outside block
// definitions, or nothing.
std::optional<Box3> drawing_extents(const Document& doc);

// Ids of the entities of one kind, by its name in any case ("INSERT" also
// names block references), in draw order, block members left out.
std::vector<EntityId> entities_of_type(const Document& doc, std::string_view type_name);

}  // namespace cad

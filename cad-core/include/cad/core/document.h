// The drawing database: the entity store, the named tables and the system
// variables of one drawing, with its modified and extents-stale flags. Every
// change of the entity store goes through add/remove/replace/reindex here.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/core/entity_store.h"
#include "cad/core/layers.h"
#include "cad/core/sysvars.h"

namespace cad {

// What erase_entities did with one id.
struct EraseOutcome {
  enum class Kind { Removed, Missing, Refused };
  Kind kind = Kind::Missing;
  std::optional<EntityRecord> removed;
  std::optional<EntityId> refused_by;  // an entity holding a hard reference to it
};

class Document {
 public:
  Document();

  // --- entity store -------------------------------------------------------
  EntityId add_entity(EntityRecord entity);
  std::optional<EntityRecord> remove_entity(const EntityId& id);
  std::optional<EntityRecord> replace_entity(const EntityId& id, EntityRecord entity);
  void reindex_entity(const EntityId& id);
  // Removal that respects object references: refuses entities held by a hard
  // reference, clears soft references to them and erases what they own.
  std::vector<EraseOutcome> erase_entities(const std::vector<EntityId>& ids);

  const EntityRecord* get_entity(const EntityId& id) const { return store_.get(id); }
  std::optional<Handle> handle_of(const EntityId& id) const { return store_.handle_of(id); }
  std::size_t entity_count() const { return store_.size(); }
  const EntityStore& store() const { return store_; }
  EntityStore& store_for_loading() { return store_; }

  // Entities in draw order.
  std::vector<const EntityRecord*> ordered_entities() const;

  // --- object references (handles held by entities, as read from files) ----
  const std::vector<ObjectRef>* object_refs(const EntityId& id) const;
  void set_object_refs(const EntityId& id, std::vector<ObjectRef> refs);

  // --- block-definition members (never drawn, measured or listed) ----------
  bool is_block_member(const EntityId& id) const { return block_members_.count(id) != 0; }
  void set_block_member(const EntityId& id, bool member);
  const std::unordered_set<EntityId>& block_members() const { return block_members_; }

  // --- tables and settings ------------------------------------------------
  LayerTable& layers() { return layers_; }
  const LayerTable& layers() const { return layers_; }
  SysvarTable& sysvars() { return sysvars_; }
  const SysvarTable& sysvars() const { return sysvars_; }

  // --- flags --------------------------------------------------------------
  bool is_modified() const { return modified_; }
  void set_modified() { modified_ = true; }
  bool extents_stale() const { return extents_stale_; }
  void clear_extents_stale() { extents_stale_ = false; }

 private:
  void touched() { modified_ = extents_stale_ = true; }

  EntityStore store_;
  std::unordered_map<EntityId, std::vector<ObjectRef>> object_refs_;
  std::unordered_set<EntityId> block_members_;
  LayerTable layers_;
  SysvarTable sysvars_;
  bool modified_ = false;
  bool extents_stale_ = true;
};

// True when the entity is invisible, or its layer exists and is off or frozen.
bool is_entity_hidden(const LayerTable& layers, const EntityRecord& entity);

// The box over every shown entity outside block definitions, or nothing.
std::optional<Box3> drawing_extents(const Document& doc);

// Ids of the entities of one kind, by its name in any case ("INSERT" also
// names block references), in draw order, block members left out.
std::vector<EntityId> entities_of_type(const Document& doc, std::string_view type_name);

}  // namespace cad

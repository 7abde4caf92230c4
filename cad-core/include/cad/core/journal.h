// The change journal: one entry per change of the entity store (with the
// before-image where there was one) and per table a step changes (with the
// table's before-copy), kept while a transaction or a recorded step is open.
// Rollback replays it backwards; a step's net changes become its undo record.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cad/core/blocks.h"
#include "cad/core/entities.h"
#include "cad/core/entity_store.h"
#include "cad/core/groups.h"
#include "cad/core/indirect.h"
#include "cad/core/layers.h"
#include "cad/core/layouts.h"
#include "cad/core/sysvars.h"
#include "cad/core/tables.h"

namespace cad {

// The current layer's name (CLAYER) as a table of one row: undo steps
// record its changes like those of the tables.
struct CurrentLayerName {
  std::optional<std::string> name;
  bool operator==(const CurrentLayerName&) const = default;
};

// The multiline styles with the name of the one in use, journaled together.
struct MlineStyleImage {
  NamedTable<MlineStyle> styles;
  std::string current;
  bool operator==(const MlineStyleImage&) const = default;
};

// The block the last BLOCK command made, which INSERT offers.
struct LastMadeBlock {
  std::optional<std::string> name;
  bool operator==(const LastMadeBlock&) const = default;
};

// A copy of one table whose changes the journal records. Tables are small,
// so the journal keeps them whole.
using TextStyleTable = NamedTable<TextStyle>;
using LinetypeTable = NamedTable<LinetypeDef>;
using DimStyleTable = NamedTable<DimStyle>;
using TableImage = std::variant<LayerTable, CurrentLayerName, BlockTable, SysvarTable, UcsTable, TextStyleTable,
                                GroupTable, DynamicBlockTable, XrefTable, ReferenceClipTable, LayoutList,
                                MlineStyleImage, LastMadeBlock, LinetypeTable, DimStyleTable>;

// The images an entry keeps live on the heap: a step that adds or touches a
// whole drawing writes one entry per entity, and an addition needs none.
struct JournalEntry {
  enum class Kind { Added, Modified, Removed, RefsChanged, MembershipChanged, TableChanged, Reordered };
  Kind kind = Kind::Added;
  EntityId id;
  HeapOptional<EntityRecord> before;                // Modified, Removed
  std::optional<EntityStore::Placement> placement;  // Removed: where it was; Added: where it went, when known
  HeapOptional<std::vector<ObjectRef>> refs_before;  // RefsChanged: none when it had none
  bool was_member = false;                          // MembershipChanged
  HeapOptional<TableImage> table_before;            // TableChanged
  HeapOptional<DrawPositions> positions_before;     // Reordered: every position that changed
};

using JournalMark = std::size_t;

// A transaction's change log entry.
struct ChangeRecord {
  enum class Kind { Added, Removed, Modified };
  Kind kind;
  EntityId id;
};

// What one step did to one entity: absent before means added, absent
// placement_after means removed. For an entity there before and after the
// step, the after-image is the entity as the store holds it, not a copy (what
// compares with the before-image): it stays valid until the store changes
// again. An added entity is read from the store by its id when needed.
struct NetChange {
  EntityId id;
  HeapOptional<EntityRecord> before;
  const EntityRecord* after = nullptr;
  std::optional<EntityStore::Placement> placement;        // before the step, when it existed
  std::optional<EntityStore::Placement> placement_after;  // after the step, when it exists
  std::size_t first_entry = 0;  // journal position of its first change, for ordering
};

// What one step did to one table: its state before and after.
struct TableNetChange {
  TableImage before;
  TableImage after;
  std::size_t first_entry = 0;
};

// Everything a closed step changed. Unchanged entities are left out unless
// the step was asked to keep them.
struct StepChanges {
  std::vector<NetChange> entities;
  std::vector<TableNetChange> tables;
  // Draw positions the step changed, before and after (the same ids).
  DrawPositions order_before, order_after;
};

}  // namespace cad

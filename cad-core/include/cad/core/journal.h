// The change journal: one entry per change of the entity store (with the
// before-image where there was one), kept while a transaction or a recorded
// step is open. Rollback replays it backwards; a step's net changes become
// its undo record.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cad/core/entities.h"
#include "cad/core/entity_store.h"

namespace cad {

struct JournalEntry {
  enum class Kind { Added, Modified, Removed, RefsChanged, MembershipChanged };
  Kind kind = Kind::Added;
  EntityId id;
  std::optional<EntityRecord> before;               // Modified, Removed
  std::optional<EntityStore::Placement> placement;  // Removed: where it was
  std::optional<std::vector<ObjectRef>> refs_before;  // RefsChanged: none when it had none
  bool was_member = false;                          // MembershipChanged
};

using JournalMark = std::size_t;

// A transaction's change log entry.
struct ChangeRecord {
  enum class Kind { Added, Removed, Modified };
  Kind kind;
  EntityId id;
};

// What one step did to one entity: absent before means added, absent after
// means removed.
struct NetChange {
  EntityId id;
  std::optional<EntityRecord> before;
  std::optional<EntityRecord> after;
  std::optional<EntityStore::Placement> placement;        // before the step, when it existed
  std::optional<EntityStore::Placement> placement_after;  // after the step, when it exists
};

}  // namespace cad

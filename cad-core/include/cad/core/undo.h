// Undo steps: what one user action changed, kept so it can be undone and
// redone. At most kUndoLimit steps are kept.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cad/core/blocks.h"
#include "cad/core/entities.h"
#include "cad/core/entity_store.h"
#include "cad/core/journal.h"
#include "cad/core/layers.h"

namespace cad {

inline constexpr std::size_t kUndoLimit = 200;

namespace undo_op {
// Placements let undo and redo put an entity back with its own handle and
// draw position; without one it is added afresh.
struct EntityAdded { EntityRecord entity; std::optional<EntityStore::Placement> placement; };
struct EntityRemoved { EntityRecord entity; std::optional<EntityStore::Placement> placement; };
struct EntityModified { EntityId id; EntityRecord before; EntityRecord after; };
struct LayerAdded { Layer layer; };
struct LayerRemoved { Layer layer; };
struct LayerRenamed { std::string old_name, new_name; };
struct CurrentLayerChanged { std::string old_name, new_name; };
struct BlockAdded { BlockDefinition block; };
struct BlockRemoved { BlockDefinition block; };
// A layer's properties (colour, flags, linetype ...) as they were and became;
// the layer is found by id, its name is left to LayerRenamed.
struct LayerChanged { Layer before; Layer after; };
// One system variable; an absent value is a variable the table did not hold.
struct SysvarChanged {
  std::string name;
  std::optional<SysvarValue> before, after;
};
// The coordinate systems are one small record, replaced whole.
struct UcsTableChanged { UcsTable before; UcsTable after; };
struct TextStyleAdded { TextStyle style; };
struct TextStyleRemoved { TextStyle style; };
// The named groups are few and small: replaced whole.
struct GroupsChanged { GroupTable before; GroupTable after; };
// The dynamic-block records, the external references and the clip settings
// of references are small: each replaced whole.
struct DynamicBlocksChanged { DynamicBlockTable before; DynamicBlockTable after; };
struct XrefsChanged { XrefTable before; XrefTable after; };
struct ReferenceClipsChanged { ReferenceClipTable before; ReferenceClipTable after; };
// Entities moved in draw order: their positions before and after.
struct DrawOrderChanged { DrawPositions before, after; };
}  // namespace undo_op

using UndoOp = std::variant<undo_op::EntityAdded, undo_op::EntityRemoved, undo_op::EntityModified,
                            undo_op::LayerAdded, undo_op::LayerRemoved, undo_op::LayerRenamed,
                            undo_op::CurrentLayerChanged, undo_op::BlockAdded, undo_op::BlockRemoved,
                            undo_op::LayerChanged, undo_op::SysvarChanged, undo_op::UcsTableChanged,
                            undo_op::TextStyleAdded, undo_op::TextStyleRemoved, undo_op::GroupsChanged,
                            undo_op::DrawOrderChanged, undo_op::DynamicBlocksChanged, undo_op::XrefsChanged,
                            undo_op::ReferenceClipsChanged>;

struct UndoStep {
  std::vector<UndoOp> ops;  // in the order the changes were made
};

// The ids of the entities a step touches (layer operations touch none).
std::vector<EntityId> touched_entities(const UndoStep& step);
// True when the step changes a table, a variable or the draw order: what that shows is not
// told by entity ids, so the display takes a full list.
bool changes_settings(const UndoStep& step);

// The undo operations for a closed step's changes, each list in the order
// the changes were made: changes and removals of what existed (tables
// included), and additions of entities.
struct StepOps {
  std::vector<UndoOp> changes;
  std::vector<UndoOp> additions;
};
StepOps undo_ops_for(StepChanges changes);

class UndoHistory {
 public:
  // Pushes a new step, empties the redo stack, drops the oldest beyond the limit.
  void push_new(UndoStep step);
  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  void clear() {
    undo_.clear();
    redo_.clear();
  }
  std::deque<UndoStep>& undo_stack() { return undo_; }
  std::deque<UndoStep>& redo_stack() { return redo_; }

 private:
  std::deque<UndoStep> undo_;
  std::deque<UndoStep> redo_;
};

}  // namespace cad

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
#include "cad/core/indirect.h"
#include "cad/core/journal.h"
#include "cad/core/layers.h"

namespace cad {

inline constexpr std::size_t kUndoLimit = 200;

namespace undo_op {
// A step may add, remove or change a whole drawing, one operation per
// entity: every image an operation keeps lives on the heap, so the list of
// operations stays small. Placements let undo and redo put an entity back
// with its own handle and draw position; without one it is added afresh.
//
// An added entity lives in the drawing while its step can be undone: undo
// takes it out and keeps it here for redo, redo puts it back. A removed one
// is kept here while its step can be undone, the other way round.
//
// A modified entity keeps one image, the one the drawing does not hold: the
// before-image while its step can be undone, the after-image once it is
// undone. Undo and redo trade it for the drawing's, so a step that changes
// a whole drawing keeps one copy of it, not two.
struct EntityAdded { EntityId id; HeapOptional<EntityRecord> entity; std::optional<EntityStore::Placement> placement; };
struct EntityRemoved { EntityId id; HeapOptional<EntityRecord> entity; std::optional<EntityStore::Placement> placement; };
struct EntityModified { EntityId id; HeapValue<EntityRecord> entity; };
struct LayerAdded { HeapValue<Layer> layer; };
struct LayerRemoved { HeapValue<Layer> layer; };
struct LayerRenamed { std::string old_name, new_name; };
struct CurrentLayerChanged { std::string old_name, new_name; };
struct BlockAdded { HeapValue<BlockDefinition> block; };
struct BlockRemoved { HeapValue<BlockDefinition> block; };
// A layer's properties (colour, flags, linetype ...) as they were and became;
// the layer is found by id, its name is left to LayerRenamed.
struct LayerChanged { HeapValue<Layer> before; HeapValue<Layer> after; };
// One system variable; an absent value is a variable the table did not hold.
struct SysvarChanged {
  std::string name;
  HeapOptional<SysvarValue> before, after;
};
// The coordinate systems are one small record, replaced whole.
struct UcsTableChanged { HeapValue<UcsTable> before; HeapValue<UcsTable> after; };
struct TextStyleAdded { HeapValue<TextStyle> style; };
struct TextStyleRemoved { HeapValue<TextStyle> style; };
// The named groups are few and small: replaced whole.
struct GroupsChanged { HeapValue<GroupTable> before; HeapValue<GroupTable> after; };
// The dynamic-block records, the external references and the clip settings
// of references are small: each replaced whole.
struct DynamicBlocksChanged { HeapValue<DynamicBlockTable> before; HeapValue<DynamicBlockTable> after; };
struct XrefsChanged { HeapValue<XrefTable> before; HeapValue<XrefTable> after; };
struct ReferenceClipsChanged { HeapValue<ReferenceClipTable> before; HeapValue<ReferenceClipTable> after; };
// Entities moved in draw order: their positions before and after.
struct DrawOrderChanged { DrawPositions before, after; };
// A small table kept whole (layouts, multiline styles, linetypes, dimension
// styles, the block BLOCK made last): as it was and became.
struct TableReplaced { HeapValue<TableImage> before; HeapValue<TableImage> after; };
}  // namespace undo_op

using UndoOp = std::variant<undo_op::EntityAdded, undo_op::EntityRemoved, undo_op::EntityModified,
                            undo_op::LayerAdded, undo_op::LayerRemoved, undo_op::LayerRenamed,
                            undo_op::CurrentLayerChanged, undo_op::BlockAdded, undo_op::BlockRemoved,
                            undo_op::LayerChanged, undo_op::SysvarChanged, undo_op::UcsTableChanged,
                            undo_op::TextStyleAdded, undo_op::TextStyleRemoved, undo_op::GroupsChanged,
                            undo_op::DrawOrderChanged, undo_op::DynamicBlocksChanged, undo_op::XrefsChanged,
                            undo_op::ReferenceClipsChanged, undo_op::TableReplaced>;

struct UndoStep {
  std::vector<UndoOp> ops;  // in the order the changes were made
};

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
  const std::deque<UndoStep>& undo_stack() const { return undo_; }
  const std::deque<UndoStep>& redo_stack() const { return redo_; }
  std::deque<UndoStep>& undo_stack() { return undo_; }
  std::deque<UndoStep>& redo_stack() { return redo_; }

 private:
  std::deque<UndoStep> undo_;
  std::deque<UndoStep> redo_;
};

}  // namespace cad

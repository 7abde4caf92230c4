// Undo steps: what one user action changed, kept so it can be undone and
// redone. At most kUndoLimit steps are kept.
#pragma once

#include <deque>
#include <variant>
#include <vector>

#include "cad/core/entities.h"
#include "cad/core/layers.h"

namespace cad {

inline constexpr std::size_t kUndoLimit = 200;

namespace undo_op {
struct EntityAdded { EntityRecord entity; };
struct EntityRemoved { EntityRecord entity; };
struct EntityModified { EntityId id; EntityRecord before; EntityRecord after; };
struct LayerAdded { Layer layer; };
struct LayerRemoved { Layer layer; };
struct LayerRenamed { std::string old_name, new_name; };
struct CurrentLayerChanged { std::string old_name, new_name; };
}  // namespace undo_op

using UndoOp = std::variant<undo_op::EntityAdded, undo_op::EntityRemoved, undo_op::EntityModified,
                            undo_op::LayerAdded, undo_op::LayerRemoved, undo_op::LayerRenamed,
                            undo_op::CurrentLayerChanged>;

struct UndoStep {
  std::vector<UndoOp> ops;  // in the order the changes were made
};

// The ids of the entities a step touches (layer operations touch none).
std::vector<EntityId> touched_entities(const UndoStep& step);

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

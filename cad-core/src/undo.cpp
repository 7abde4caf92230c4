#include "cad/core/undo.h"

namespace cad {

std::vector<EntityId> touched_entities(const UndoStep& step) {
  std::vector<EntityId> ids;
  for (const UndoOp& op : step.ops) {
    if (auto* a = std::get_if<undo_op::EntityAdded>(&op)) ids.push_back(id_of(a->entity));
    else if (auto* r = std::get_if<undo_op::EntityRemoved>(&op)) ids.push_back(id_of(r->entity));
    else if (auto* m = std::get_if<undo_op::EntityModified>(&op)) ids.push_back(m->id);
  }
  return ids;
}

StepOps undo_ops_for(std::vector<NetChange> changes) {
  StepOps ops;
  for (NetChange& c : changes) {
    if (!c.before && c.after) {
      ops.additions.push_back(undo_op::EntityAdded{std::move(*c.after), c.placement_after});
    } else if (c.before && !c.after) {
      ops.changes.push_back(undo_op::EntityRemoved{std::move(*c.before), c.placement});
    } else if (c.before && c.after) {
      ops.changes.push_back(undo_op::EntityModified{c.id, std::move(*c.before), std::move(*c.after)});
    }
  }
  return ops;
}

void UndoHistory::push_new(UndoStep step) {
  undo_.push_back(std::move(step));
  redo_.clear();
  while (undo_.size() > kUndoLimit) undo_.pop_front();
}

}  // namespace cad

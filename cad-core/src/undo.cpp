#include "cad/core/undo.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "cad/core/number_text.h"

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

bool changes_draw_order(const UndoStep& step) {
  return std::any_of(step.ops.begin(), step.ops.end(),
                     [](const UndoOp& op) { return std::holds_alternative<undo_op::DrawOrderChanged>(op); });
}

namespace {

// Layers are told apart by id: a name change is a rename. Other fields are
// not undone (layer properties record no undo).
void layer_ops(const LayerTable& before, const LayerTable& after, std::vector<UndoOp>& out) {
  for (const Layer& old : before.records()) {
    const Layer* now = after.find_by_id(old.id);
    if (!now) out.push_back(undo_op::LayerRemoved{old});
    else if (now->name != old.name) out.push_back(undo_op::LayerRenamed{old.name, now->name});
  }
  for (const Layer& now : after.records())
    if (!before.find_by_id(now.id)) out.push_back(undo_op::LayerAdded{now});
}

// Definitions are told apart by name; a changed one is removed and added.
void block_ops(const BlockTable& before, const BlockTable& after, std::vector<UndoOp>& out) {
  for (const BlockDefinition& old : before.records()) {
    const BlockDefinition* now = after.find(old.name);
    if (!now || !(*now == old)) out.push_back(undo_op::BlockRemoved{old});
    if (now && !(*now == old)) out.push_back(undo_op::BlockAdded{*now});
  }
  for (const BlockDefinition& now : after.records())
    if (!before.find(now.name)) out.push_back(undo_op::BlockAdded{now});
}

// A rename of the current layer takes CLAYER along, and undoing the rename
// brings it back: that change needs no operation of its own.
bool follows_a_rename(const std::string& from, const std::string& to, const std::vector<std::vector<UndoOp>>& ops) {
  for (const auto& list : ops)
    for (const UndoOp& op : list)
      if (auto* r = std::get_if<undo_op::LayerRenamed>(&op))
        if (r->new_name == to && equals_ignoring_ascii_case(from, r->old_name)) return true;
  return false;
}

std::vector<std::vector<UndoOp>> table_ops(const std::vector<TableNetChange>& tables) {
  std::vector<std::vector<UndoOp>> ops(tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (auto* layers = std::get_if<LayerTable>(&tables[i].before))
      layer_ops(*layers, std::get<LayerTable>(tables[i].after), ops[i]);
    else if (auto* blocks = std::get_if<BlockTable>(&tables[i].before))
      block_ops(*blocks, std::get<BlockTable>(tables[i].after), ops[i]);
  }
  for (std::size_t i = 0; i < tables.size(); ++i) {
    auto* current = std::get_if<CurrentLayerName>(&tables[i].before);
    if (!current) continue;
    std::string from = current->name.value_or("");
    std::string to = std::get<CurrentLayerName>(tables[i].after).name.value_or("");
    if (from != to && !follows_a_rename(from, to, ops))
      ops[i].push_back(undo_op::CurrentLayerChanged{std::move(from), std::move(to)});
  }
  return ops;
}

}  // namespace

StepOps undo_ops_for(StepChanges step) {
  StepOps ops;
  std::vector<std::vector<UndoOp>> tables = table_ops(step.tables);
  std::size_t next_table = 0;
  // Table changes take their place among the entity changes by when each
  // was first made.
  const auto tables_before = [&](std::size_t entry) {
    for (; next_table < tables.size() && step.tables[next_table].first_entry < entry; ++next_table)
      for (UndoOp& op : tables[next_table]) ops.changes.push_back(std::move(op));
  };
  for (NetChange& c : step.entities) {
    tables_before(c.first_entry);
    if (!c.before && c.after) {
      ops.additions.push_back(undo_op::EntityAdded{std::move(*c.after), c.placement_after});
    } else if (c.before && !c.after) {
      ops.changes.push_back(undo_op::EntityRemoved{std::move(*c.before), c.placement});
    } else if (c.before && c.after) {
      ops.changes.push_back(undo_op::EntityModified{c.id, std::move(*c.before), std::move(*c.after)});
    }
  }
  tables_before(SIZE_MAX);
  if (!step.order_before.empty())
    ops.changes.push_back(undo_op::DrawOrderChanged{std::move(step.order_before), std::move(step.order_after)});
  return ops;
}

void UndoHistory::push_new(UndoStep step) {
  undo_.push_back(std::move(step));
  redo_.clear();
  while (undo_.size() > kUndoLimit) undo_.pop_front();
}

}  // namespace cad

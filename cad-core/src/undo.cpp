#include "cad/core/undo.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "cad/core/number_text.h"

namespace cad {

namespace {

// Layers are told apart by id: a name change is a rename, any other field a
// change of the layer's properties.
void layer_ops(const LayerTable& before, const LayerTable& after, std::vector<UndoOp>& out) {
  for (const Layer& old : before.records()) {
    const Layer* now = after.find_by_id(old.id);
    if (!now) {
      out.push_back(undo_op::LayerRemoved{old});
      continue;
    }
    if (now->name != old.name) out.push_back(undo_op::LayerRenamed{old.name, now->name});
    Layer renamed = old;
    renamed.name = now->name;
    if (!(renamed == *now)) out.push_back(undo_op::LayerChanged{old, *now});
  }
  for (const Layer& now : after.records())
    if (!before.find_by_id(now.id)) out.push_back(undo_op::LayerAdded{now});
}

// Records told apart by name (block definitions, text styles): a changed
// one is removed and added.
template <class Added, class Removed, class Table>
void named_record_ops(const Table& before, const Table& after, std::vector<UndoOp>& out) {
  for (const auto& old : before.records()) {
    const auto* now = after.find(old.name);
    if (!now || !(*now == old)) out.push_back(Removed{old});
    if (now && !(*now == old)) out.push_back(Added{*now});
  }
  for (const auto& now : after.records())
    if (!before.find(now.name)) out.push_back(Added{now});
}

// Variables are told apart by name; CLAYER is left to CurrentLayerChanged
// when the step journaled the current layer on its own.
void sysvar_ops(const SysvarTable& before, const SysvarTable& after, bool skip_current_layer,
                std::vector<UndoOp>& out) {
  std::vector<std::string> names = before.names();
  for (std::string& name : after.names())
    if (!before.get(name)) names.push_back(std::move(name));
  for (std::string& name : names) {
    if (skip_current_layer && name == "CLAYER") continue;
    auto old = before.get(name);
    auto now = after.get(name);
    if (old != now) out.push_back(undo_op::SysvarChanged{std::move(name), std::move(old), std::move(now)});
  }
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
  const bool current_layer_journaled = std::any_of(tables.begin(), tables.end(), [](const TableNetChange& t) {
    return std::holds_alternative<CurrentLayerName>(t.before);
  });
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (auto* layers = std::get_if<LayerTable>(&tables[i].before))
      layer_ops(*layers, std::get<LayerTable>(tables[i].after), ops[i]);
    else if (auto* blocks = std::get_if<BlockTable>(&tables[i].before))
      named_record_ops<undo_op::BlockAdded, undo_op::BlockRemoved>(*blocks, std::get<BlockTable>(tables[i].after),
                                                                   ops[i]);
    else if (auto* vars = std::get_if<SysvarTable>(&tables[i].before))
      sysvar_ops(*vars, std::get<SysvarTable>(tables[i].after), current_layer_journaled, ops[i]);
    else if (auto* ucs = std::get_if<UcsTable>(&tables[i].before))
      ops[i].push_back(undo_op::UcsTableChanged{*ucs, std::get<UcsTable>(tables[i].after)});
    else if (auto* groups = std::get_if<GroupTable>(&tables[i].before))
      ops[i].push_back(undo_op::GroupsChanged{*groups, std::get<GroupTable>(tables[i].after)});
    else if (auto* dynamic = std::get_if<DynamicBlockTable>(&tables[i].before))
      ops[i].push_back(undo_op::DynamicBlocksChanged{*dynamic, std::get<DynamicBlockTable>(tables[i].after)});
    else if (auto* xrefs = std::get_if<XrefTable>(&tables[i].before))
      ops[i].push_back(undo_op::XrefsChanged{*xrefs, std::get<XrefTable>(tables[i].after)});
    else if (auto* clips = std::get_if<ReferenceClipTable>(&tables[i].before))
      ops[i].push_back(undo_op::ReferenceClipsChanged{*clips, std::get<ReferenceClipTable>(tables[i].after)});
    else if (auto* styles = std::get_if<TextStyleTable>(&tables[i].before))
      named_record_ops<undo_op::TextStyleAdded, undo_op::TextStyleRemoved>(
          *styles, std::get<TextStyleTable>(tables[i].after), ops[i]);
    else if (!std::holds_alternative<CurrentLayerName>(tables[i].before))
      ops[i].push_back(undo_op::TableReplaced{tables[i].before, tables[i].after});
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
  // A step may touch a whole drawing: each list is sized once.
  std::size_t added = 0;
  for (const NetChange& c : step.entities) added += !c.before && c.placement_after ? 1 : 0;
  ops.additions.reserve(added);
  ops.changes.reserve(step.entities.size() - added + 1);
  std::size_t next_table = 0;
  // Table changes take their place among the entity changes by when each
  // was first made.
  const auto tables_before = [&](std::size_t entry) {
    for (; next_table < tables.size() && step.tables[next_table].first_entry < entry; ++next_table)
      for (UndoOp& op : tables[next_table]) ops.changes.push_back(std::move(op));
  };
  for (NetChange& c : step.entities) {
    tables_before(c.first_entry);
    // Before-images are moved from the change into the list; an added
    // entity, and a changed one's after-image, stay in the drawing until the
    // step is undone. The operation is
    // braced first: clang 14 cannot build an aggregate from a parenthesised
    // list, which emplacing it in place would need.
    if (!c.before && c.placement_after) {
      ops.additions.emplace_back(undo_op::EntityAdded{c.id, std::nullopt, c.placement_after});
    } else if (c.before && !c.placement_after) {
      ops.changes.emplace_back(undo_op::EntityRemoved{c.id, std::move(c.before), c.placement});
    } else if (c.before && c.placement_after) {
      ops.changes.emplace_back(undo_op::EntityModified{c.id, HeapValue<EntityRecord>(std::move(c.before))});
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

/*
 * Holds a Document together with its undo history, a data version counter and the set of entity
 * ids the display must redraw. commit_undo_step records a finished step. undo and redo move a step
 * from one stack to the other, running apply on each of its operations. Every change to the
 * document bumps data_version_ and either adds the touched ids to dirty_ or falls back to a full
 * resync. clear, replace_document, park and resume swap the whole document out and always force a
 * full resync.
 */
#include "cad/core/drawing.h"

#include <algorithm>
#include <type_traits>

namespace cad {

// Used wherever the whole document is swapped, so per-id tracking cannot describe the change.
void Drawing::raise_version_full_resync() {
  ++data_version_;
  mark_full_resync();
}

// The display is told about the step before it is moved into history, because the moved-from step
// can no longer be read.
void Drawing::commit_undo_step(UndoStep step) {
  note_display_changes(step);
  history_.push_new(std::move(step));
  ++data_version_;
}

void Drawing::note_display_changes(const UndoStep& step) {
  // A step that touches no entity still tells the display something moved.
  if (step.ops.empty()) {
    mark_full_resync();
    return;
  }
  // Once a full resync is pending, collecting ids would add nothing.
  if (full_resync_) return;
  // The drawing's size counts the entities the step took out too: erasing a
  // large part of a drawing is measured against the drawing it was.
  const std::size_t taken_out = static_cast<std::size_t>(std::count_if(
      step.ops.begin(), step.ops.end(), [](const UndoOp& op) { return std::holds_alternative<undo_op::EntityRemoved>(op); }));
  // The limit is kDeltaIdLimit or half the drawing's size, whichever is larger. For example, if a
  // step erases 400 entities and leaves 1000, the half is (1000 + 400) / 2 = 700. dirty_ is never
  // cleared here, so ids left over from earlier steps count toward the limit too.
  const std::size_t limit = std::max(kDeltaIdLimit, (doc_.entity_count() + taken_out) / 2);
  // The ids are collected one by one up to the limit only: a step adding a
  // large batch would otherwise hash every id for a set the display then
  // answers with a full list anyway.
  for (const UndoOp& op : step.ops) {
    const EntityId* id = nullptr;
    if (auto* a = std::get_if<undo_op::EntityAdded>(&op)) id = &a->id;
    else if (auto* r = std::get_if<undo_op::EntityRemoved>(&op)) id = &r->id;
    else if (auto* m = std::get_if<undo_op::EntityModified>(&op)) id = &m->id;
    if (!id) {
      // A table, a variable or the draw order changed: ids do not tell it.
      mark_full_resync();
      return;
    }
    dirty_.insert(*id);
    if (dirty_.size() > limit) {
      mark_full_resync();
      return;
    }
  }
}

namespace {

// Renames the layer and, when the current layer (CLAYER) had the old name, moves the current layer
// to the new name so it keeps pointing at the same layer.
void rename_layer_in(Document& doc, const std::string& from, const std::string& to) {
  doc.change_layers().rename(from, to);
  if (doc.sysvars().get_text("CLAYER") == from) doc.set_current_layer_name(to);
}

}  // namespace

// Runs one operation forward (undoing false) or backward (undoing true). Each branch swaps state
// between the document and the operation, so running the same op again in the other direction
// reverses it.
void Drawing::apply(UndoOp& op, bool undoing) {
  Document& d = doc_;
  std::visit(
      [&](auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, undo_op::EntityAdded> || std::is_same_v<T, undo_op::EntityRemoved>) {
          constexpr bool added = std::is_same_v<T, undo_op::EntityAdded>;
          // The entity moves between the drawing and the operation: whichever
          // does not hold it now takes it.
          if (added == undoing) {
            // This covers undoing an add or redoing a remove. If the entity is not in the
            // document, o.entity keeps whatever it held.
            if (auto taken = d.remove_entity(o.id)) o.entity = std::move(*taken);
          } else if (o.entity) {
            // A recorded placement puts the entity back where it was; otherwise it is added fresh.
            // Resetting o.entity afterwards means the op never holds an entity the document also
            // holds.
            if (o.placement) d.restore_entity(std::move(*o.entity), *o.placement);
            else d.add_entity(std::move(*o.entity));
            o.entity.reset();
          }
        } else if constexpr (std::is_same_v<T, undo_op::DrawOrderChanged>) {
          d.set_draw_positions(undoing ? o.before : o.after);
        } else if constexpr (std::is_same_v<T, undo_op::EntityModified>) {
          // The drawing and the operation trade images, each moved, never
          // copied: one that is gone from the drawing keeps the operation's.
          if (d.get_entity(o.id)) {
            // replace_entity hands back the previous image, which the op keeps, so the next apply
            // swaps it back. If the entity is absent, the op keeps its own image.
            if (auto held = d.replace_entity(o.id, std::move(o.entity.get()))) o.entity.get() = std::move(*held);
          }
          // Runs even when the entity is absent or the swap returned nothing.
          d.reindex_entity(o.id);
        } else if constexpr (std::is_same_v<T, undo_op::LayerAdded> || std::is_same_v<T, undo_op::LayerRemoved>) {
          constexpr bool added = std::is_same_v<T, undo_op::LayerAdded>;
          if (added == undoing) {
            // Layers are removed by id, not by name.
            d.change_layers().erase_if([&](const Layer& l) { return l.id == o.layer.get().id; });
          } else {
            d.change_layers().put(o.layer.get());
          }
        } else if constexpr (std::is_same_v<T, undo_op::LayerRenamed>) {
          if (undoing) rename_layer_in(d, o.new_name, o.old_name);
          else rename_layer_in(d, o.old_name, o.new_name);
        } else if constexpr (std::is_same_v<T, undo_op::CurrentLayerChanged>) {
          d.set_current_layer_name(undoing ? o.old_name : o.new_name);
        } else if constexpr (std::is_same_v<T, undo_op::BlockAdded> || std::is_same_v<T, undo_op::BlockRemoved>) {
          constexpr bool added = std::is_same_v<T, undo_op::BlockAdded>;
          BlockTable& blocks = d.change_block_definitions();
          const BlockDefinition& block = o.block.get();
          if (added == undoing) {
            blocks.erase_if([&](const BlockDefinition& b) { return b.name == block.name; });
            // Each member's block-membership flag follows the definition's presence.
            for (const EntityId& id : block.members) d.set_block_member(id, false);
          } else {
            blocks.put(block);
            for (const EntityId& id : block.members) d.set_block_member(id, true);
          }
        } else if constexpr (std::is_same_v<T, undo_op::LayerChanged>) {
          // The stored properties are written back, but the layer's current name is kept, so
          // renames stay the job of LayerRenamed.
          const Layer& wanted = (undoing ? o.before : o.after).get();
          if (Layer* layer = d.change_layers().find_by_id(wanted.id)) {
            const std::string name = layer->name;
            *layer = wanted;
            layer->name = name;
          }
        } else if constexpr (std::is_same_v<T, undo_op::SysvarChanged>) {
          const auto& value = undoing ? o.before : o.after;
          // An empty value means the variable did not exist on that side, so it is erased rather
          // than set.
          if (value) d.change_sysvars().set(o.name, *value);
          else d.change_sysvars().erase(o.name);
        } else if constexpr (std::is_same_v<T, undo_op::GroupsChanged>) {
          // Groups, dynamic blocks, xrefs, reference clips, tables and UCS are each replaced whole
          // by the stored before or after value.
          d.change_groups() = (undoing ? o.before : o.after).get();
        } else if constexpr (std::is_same_v<T, undo_op::DynamicBlocksChanged>) {
          d.change_dynamic_blocks() = (undoing ? o.before : o.after).get();
        } else if constexpr (std::is_same_v<T, undo_op::XrefsChanged>) {
          d.change_xrefs() = (undoing ? o.before : o.after).get();
        } else if constexpr (std::is_same_v<T, undo_op::ReferenceClipsChanged>) {
          d.change_reference_clips() = (undoing ? o.before : o.after).get();
        } else if constexpr (std::is_same_v<T, undo_op::TableReplaced>) {
          d.put_table((undoing ? o.before : o.after).get());
        } else if constexpr (std::is_same_v<T, undo_op::UcsTableChanged>) {
          d.change_ucs() = (undoing ? o.before : o.after).get();
        } else if constexpr (std::is_same_v<T, undo_op::TextStyleAdded> ||
                             std::is_same_v<T, undo_op::TextStyleRemoved>) {
          constexpr bool added = std::is_same_v<T, undo_op::TextStyleAdded>;
          TextStyleTable& styles = d.change_text_styles();
          // Text styles are matched by name.
          if (added == undoing)
            styles.erase_if([&](const TextStyle& s) { return s.name == o.style.get().name; });
          else styles.put(o.style.get());
        }
      },
      op);
}

void Drawing::undo() {
  auto& undo_stack = history_.undo_stack();
  if (undo_stack.empty()) return;
  UndoStep step = std::move(undo_stack.back());
  undo_stack.pop_back();
  // Reversing makes the latest operation undo first. The step stays reversed on the redo stack,
  // and redo reverses it back to its original order.
  std::reverse(step.ops.begin(), step.ops.end());
  for (UndoOp& op : step.ops) apply(op, true);
  // Reference boxes are refreshed once, after every op has run. The display note then sees the
  // restored document.
  doc_.refresh_reference_boxes();
  note_display_changes(step);
  history_.redo_stack().push_back(std::move(step));
  ++data_version_;
}

void Drawing::redo() {
  auto& redo_stack = history_.redo_stack();
  if (redo_stack.empty()) return;
  UndoStep step = std::move(redo_stack.back());
  redo_stack.pop_back();
  std::reverse(step.ops.begin(), step.ops.end());
  for (UndoOp& op : step.ops) apply(op, false);
  doc_.refresh_reference_boxes();
  note_display_changes(step);
  history_.undo_stack().push_back(std::move(step));
  ++data_version_;
}

// Resets to an empty Document, dropping its history and filename.
void Drawing::clear() {
  doc_ = Document();
  history_.clear();
  filename_.reset();
  raise_version_full_resync();
}

// Unlike clear, filename_ is kept here.
void Drawing::replace_document(Document doc) {
  doc_ = std::move(doc);
  doc_.refresh_reference_boxes();
  history_.clear();
  raise_version_full_resync();
}

// The document, history and filename are moved out first. clear() then leaves this Drawing empty
// and at a new version.
ParkedDrawing Drawing::park() {
  ParkedDrawing parked{std::move(doc_), std::move(history_), std::move(filename_)};
  clear();
  return parked;
}

// The current document and history are overwritten, not saved.
void Drawing::resume(ParkedDrawing parked) {
  doc_ = std::move(parked.doc);
  doc_.refresh_reference_boxes();
  history_ = std::move(parked.history);
  filename_ = std::move(parked.filename);
  raise_version_full_resync();
}

}  // namespace cad

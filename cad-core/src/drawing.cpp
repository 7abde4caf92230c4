#include "cad/core/drawing.h"

namespace cad {

void Drawing::raise_version_full_resync() {
  ++data_version_;
  dirty_.clear();
  full_resync_ = true;
}

void Drawing::commit_undo_step(UndoStep step) {
  const auto touched = touched_entities(step);
  history_.push_new(std::move(step));
  if (touched.empty()) {
    dirty_.clear();
    full_resync_ = true;
  } else if (!full_resync_) {
    dirty_.insert(touched.begin(), touched.end());
  }
  ++data_version_;
}

void Drawing::record_additions(const std::vector<EntityId>& ids) {
  UndoStep step;
  for (const EntityId& id : ids)
    if (const EntityRecord* e = doc_.get_entity(id)) step.ops.push_back(undo_op::EntityAdded{*e});
  commit_undo_step(std::move(step));
}

void Drawing::record_modifications(const std::vector<std::pair<EntityId, EntityRecord>>& before) {
  UndoStep step;
  for (const auto& [id, old] : before) {
    const EntityRecord* now = doc_.get_entity(id);
    if (!now) step.ops.push_back(undo_op::EntityRemoved{old});
    else if (!(*now == old)) step.ops.push_back(undo_op::EntityModified{id, old, *now});
  }
  commit_undo_step(std::move(step));
}

void Drawing::clear() {
  doc_ = Document();
  history_.clear();
  filename_.reset();
  raise_version_full_resync();
}

}  // namespace cad

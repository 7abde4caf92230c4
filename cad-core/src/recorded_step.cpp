/*
 * Wraps one journaled document change. If neither commit nor cancel ran, the step commits when
 * destroyed. Its record mode decides how the changes become undo steps.
 */
#include "cad/core/recorded_step.h"

namespace cad {

RecordedStep::~RecordedStep() {
  if (!open_) return;
  try {
    commit();
  } catch (...) {
    // Out of memory while unwinding: the step's journal is closed either way.
  }
}

bool RecordedStep::commit() {
  if (!open_) return false;
  // Cleared first, so a later commit, cancel or the destructor does nothing.
  open_ = false;
  if (refused()) return false;
  return record(drawing_.doc().close_step(mark_, record_ == StepRecord::OneStepKeepingUnchanged));
}

void RecordedStep::cancel() {
  if (!open_) return;
  open_ = false;
  if (refused()) return;
  StepChanges changes = drawing_.doc().close_step(mark_);
  // Cancel keeps the changes already made and records undo for them only when some exist.
  if (!changes.entities.empty() || !changes.tables.empty() || !changes.order_before.empty())
    record(std::move(changes));
}

bool RecordedStep::refused() {
  Document& doc = drawing_.doc();
  const auto fault = doc.step_fault(mark_);
  if (!fault) return false;
  refusal_ = std::string(*fault);
  doc.discard_step(mark_);
  return true;
}

bool RecordedStep::record(StepChanges changes) {
  if (record_ == StepRecord::NoUndoSameVersion) return false;
  // NoUndo records nothing but forces a full resync through a version bump.
  if (record_ == StepRecord::NoUndo) {
    drawing_.raise_version_full_resync();
    return false;
  }
  StepOps ops = undo_ops_for(std::move(changes));
  // Modes other than ChangesThenAdditions merge additions after changes into one undo step;
  // ChangesThenAdditions makes up to two, changes first.
  if (record_ != StepRecord::ChangesThenAdditions) {
    if (ops.changes.empty()) {
      ops.changes = std::move(ops.additions);
    } else {
      ops.changes.reserve(ops.changes.size() + ops.additions.size());
      for (UndoOp& op : ops.additions) ops.changes.push_back(std::move(op));
    }
    if (record_ == StepRecord::OneStepWhenChanged && ops.changes.empty()) return false;
    drawing_.commit_undo_step(UndoStep{std::move(ops.changes)});
    return true;
  }
  bool recorded = false;
  if (!ops.changes.empty()) {
    drawing_.commit_undo_step(UndoStep{std::move(ops.changes)});
    recorded = true;
  }
  if (!ops.additions.empty()) {
    drawing_.commit_undo_step(UndoStep{std::move(ops.additions)});
    recorded = true;
  }
  return recorded;
}

}  // namespace cad

#include "recorded_step.h"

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
  open_ = false;
  StepOps ops = undo_ops_for(drawing_.doc().end_step(mark_));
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

// The one way a change of the drawing is committed. A recorded step is
// opened before a change (a command's input, a grip drag, a property edit, a
// layer operation, a LISP call, an import), the change is made through the
// document's own operations, and committing turns what the journal saw into
// undo history: nothing is copied but what the step touched, and nobody
// builds undo records by hand. Committing raises the data version and tells
// the display what changed.
#pragma once

#include <optional>
#include <string>

#include "cad/core/drawing.h"

namespace cad {

// What a committed step leaves in the undo history.
enum class StepRecord {
  // The command step protocol: changes to what existed (tables included) as
  // one undo step, then additions as another; nothing when nothing changed.
  ChangesThenAdditions,
  // Exactly one undo step, even an empty one: changes, then additions.
  OneStep,
  // One undo step, changes then additions, when anything changed; nothing
  // otherwise (an edit that found nothing to move leaves no empty step).
  OneStepWhenChanged,
  // As OneStep, and an entity rewritten as it was still counts as modified.
  OneStepKeepingUnchanged,
  // No undo step: the data version rises and the display takes a full list
  // (wholesale changes such as purge).
  NoUndo,
  // No undo step and the data version stays: settings the display does not
  // draw from (layouts, spaces, multiline styles, most system variables).
  // The journal still sees the change, so a transaction around the step
  // rolls it back.
  NoUndoSameVersion,
};

class RecordedStep {
 public:
  explicit RecordedStep(Drawing& drawing, StepRecord record = StepRecord::ChangesThenAdditions)
      : drawing_(drawing), record_(record), mark_(drawing.doc().begin_step()) {}
  RecordedStep(const RecordedStep&) = delete;
  RecordedStep& operator=(const RecordedStep&) = delete;
  // A step left without a commit (an exception in a command) still records
  // what it changed, so nothing escapes undo and the display.
  ~RecordedStep();

  // Closes the step and records it; true when an undo step was recorded.
  // A step that added or changed an entity the drawing cannot hold (a value
  // that is not a finite number, a size its kind cannot have) is taken back
  // whole instead, and refusal() says why.
  bool commit();
  // Closes a step that was refused before it changed anything: no undo step
  // and no new data version. Should the journal show a change after all, it
  // is committed as usual.
  void cancel();
  // Why the step was taken back, once closed; nothing when it was not.
  const std::optional<std::string>& refusal() const { return refusal_; }

 private:
  bool record(StepChanges changes);
  // Takes the step back when it would store what the drawing cannot hold.
  bool refused();

  Drawing& drawing_;
  StepRecord record_;
  JournalMark mark_;
  bool open_ = true;
  std::optional<std::string> refusal_;
};

}  // namespace cad

// One input call as an undo record: every change the document journals
// between opening and committing becomes the step's undo history entry —
// changes to existing entities first, then additions, as one or two undo
// steps, each raising the data version and marking its entities for the
// next display delta. Nothing is copied but what the step touched.
#pragma once

#include "cad/core/drawing.h"

namespace cad {

class RecordedStep {
 public:
  explicit RecordedStep(Drawing& drawing) : drawing_(drawing), mark_(drawing.doc().begin_step()) {}
  RecordedStep(const RecordedStep&) = delete;
  RecordedStep& operator=(const RecordedStep&) = delete;
  // A step left without a commit (an exception in a command) still records
  // what it changed, so nothing escapes undo and the display.
  ~RecordedStep();

  // Closes the step and records it; true when anything was recorded.
  bool commit();

 private:
  Drawing& drawing_;
  JournalMark mark_;
  bool open_ = true;
};

}  // namespace cad

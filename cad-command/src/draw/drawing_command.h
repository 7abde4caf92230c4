// The input conventions every drawing command shares: a finished command
// takes no input, a cancel does what reset_command does, a right click does
// nothing unless the command takes it; points and pointer moves go to the
// command itself.
#pragma once

#include "cad/command/interactive_command.h"

namespace cad::draw {

class DrawingCommand : public InteractiveCommand {
 public:
  StepOutcome handle_input(const CommandInput& input, Document& doc) final;

 protected:
  // A click or a typed point.
  virtual StepOutcome take_point(Point2D point, Document& doc) = 0;
  // The pointer moved; Continue when the preview changed.
  virtual StepOutcome track_pointer(Point2D point, const Document& doc) = 0;
  // A right click; most commands take none.
  virtual StepOutcome take_right_click(Document&) { return StepOutcome::ignored(); }
};

}  // namespace cad::draw

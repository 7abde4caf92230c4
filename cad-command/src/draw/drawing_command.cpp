#include "draw/drawing_command.h"

namespace cad::draw {

StepOutcome DrawingCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Cancel:
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::RightClick:
      return take_right_click(doc);
    case CommandInput::Kind::Move:
      return track_pointer(input.point, doc);
    case CommandInput::Kind::Point:
      return take_point(input.point, doc);
  }
  return StepOutcome::ignored();
}

}  // namespace cad::draw

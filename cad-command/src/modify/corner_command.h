// What FILLET and CHAMFER share: a cancel ends the command, a click goes to
// the command's own pick, pointer moves and right clicks leave it alone, and
// typed keywords are read trimmed and in upper case.
#pragma once

#include <string>
#include <string_view>

#include "cad/command/interactive_command.h"
#include "cad/core/number_text.h"

namespace cad::modify {

class CornerCommand : public InteractiveCommand {
 public:
  StepOutcome handle_input(const CommandInput& input, Document& doc) final {
    if (is_finished(command_status())) return StepOutcome::ignored();
    switch (input.kind) {
      case CommandInput::Kind::Cancel:
        reset_command();
        return StepOutcome::cancelled();
      case CommandInput::Kind::Point:
        return take_point(input.point, doc);
      case CommandInput::Kind::Move:
      case CommandInput::Kind::RightClick:
        break;
    }
    return StepOutcome::ignored();
  }

 protected:
  virtual StepOutcome take_point(Point2D point, Document& doc) = 0;

  static std::string keyword(std::string_view text) { return to_upper_ascii(trim(text)); }
};

}  // namespace cad::modify

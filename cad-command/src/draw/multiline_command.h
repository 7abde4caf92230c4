// MULTILINE (also MLINE): points until a right click, then a multiline
// through them in the current multiline style at scale 1.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class MultilineCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "MULTILINE"; }
  std::optional<CommandPrompt> current_prompt() const override;

 private:
  StepOutcome take_point(Point2D point, Document&) override { return append(point); }
  StepOutcome take_right_click(Document& doc) override;
};

}  // namespace cad::draw

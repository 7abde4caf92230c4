// SOLID: a filled quadrilateral from four points, or a triangle when the
// user finishes after three. The Solid entity keeps its corners in the
// order first, second, fourth, third.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class SolidCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "SOLID"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome make_solid(Point2D fourth, Document& doc);
};

// The prompts for the first three corners of a solid or a 3-D face, by the
// number of corners taken; nothing from the fourth on.
std::optional<CommandPrompt> first_corners_prompt(std::size_t taken);

}  // namespace cad::draw

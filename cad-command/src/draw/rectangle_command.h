// RECTANGLE: two opposite corners, one closed four-vertex polyline.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class RectangleCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "RECTANGLE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  std::optional<PreviewRecord> preview_geometry() const override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
};

}  // namespace cad::draw

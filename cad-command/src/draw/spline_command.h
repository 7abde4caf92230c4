// SPLINE: control points until the same point comes twice or a right click,
// then a degree-3 spline on them.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class SplineCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "SPLINE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  std::optional<PreviewRecord> preview_geometry() const override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override { return finish(doc); }
  StepOutcome finish(Document& doc);

  std::uint32_t degree_ = 3;
};

}  // namespace cad::draw

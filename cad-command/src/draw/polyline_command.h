// POLYLINE: points until the same point comes twice (a double click) or a
// right click, then one open polyline through them.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class PolylineCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "POLYLINE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  std::optional<PreviewRecord> preview_geometry() const override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override { return finish(doc); }
  StepOutcome finish(Document& doc);
};

}  // namespace cad::draw

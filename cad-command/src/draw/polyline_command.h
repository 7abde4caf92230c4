// POLYLINE: points until the same point comes twice (a double click) or a
// right click, then one open polyline through them.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class PolylineCommand final : public PointsUntilRepeatCommand {
 public:
  std::string command_name() const override { return "POLYLINE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  std::optional<PreviewRecord> preview_geometry() const override;

 private:
  StepOutcome finish(Document& doc) override;
};

}  // namespace cad::draw

// SPLINE: control points until the same point comes twice or a right click,
// then a degree-3 spline on them.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class SplineCommand final : public PointsUntilRepeatCommand {
 public:
  std::string command_name() const override { return "SPLINE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  std::optional<PreviewRecord> preview_geometry() const override;

 private:
  StepOutcome finish(Document& doc) override;

  std::uint32_t degree_ = 3;
};

}  // namespace cad::draw

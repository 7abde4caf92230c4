// MEASUREGEOM: measures a distance between two points, the area of a closed
// entity, the radius of a circle or arc, or the angle at a vertex.
#pragma once

#include <vector>

#include "settings/prompted_command.h"

namespace cad::inquiry {

class MeasuregeomCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "MEASUREGEOM"; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return mode_ == Mode::Area || mode_ == Mode::Radius; }

 private:
  enum class Mode { None, Distance, Area, Radius, Angle };
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_text(std::string_view text, Document& doc) override;

  Mode mode_ = Mode::None;
  std::vector<Point2D> points_;
};

}  // namespace cad::inquiry

// POLYGON: a centre, then a radius picked or typed; the regular polygon's
// vertices lie on that circle. The side count (6 unless changed) comes from
// the words after the command name ("POLYGON 5") or from "S5" typed at the
// radius prompt.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class PolygonCommand final : public PointListCommand {
 public:
  static constexpr std::uint32_t kMaxSides = 1024;

  std::string command_name() const override { return "POLYGON"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  bool use_preselection(std::string_view text) override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome make_polygon(double radius, double first_angle, Document& doc);

  std::uint32_t sides_ = 6;
};

}  // namespace cad::draw

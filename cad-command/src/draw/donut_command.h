// DONUT: an inner and an outer diameter, typed or given as a point's distance
// from the drawing origin, then any number of centres, each placing the outer
// circle and, when the inner diameter is not zero, the inner one. The command
// stays at the centre prompt until the user finishes it.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class DonutCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "DONUT"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document&) override { return finish(); }
  StepOutcome place(Point2D center, Document& doc);
  StepOutcome finish();

  std::optional<double> inner_;
  std::optional<double> outer_;
  std::uint32_t step_ = 0;  // 0 inner diameter, 1 outer diameter, 2 centres
  std::size_t placed_ = 0;
};

}  // namespace cad::draw

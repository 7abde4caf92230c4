// ELLIPSE: a centre, the end of the major axis, then the other semi-axis
// picked as a distance from the centre or typed. The ratio of the two axes is
// stored as it comes, also above 1 (the same curve, described from its minor
// axis).
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class EllipseCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "ELLIPSE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_value(double value, Document& doc) override;
  std::optional<PreviewRecord> preview_geometry() const override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_axis_end(Point2D end);
  StepOutcome make_ellipse(double other_radius, Document& doc);

  // The step is the number of points taken: 0 centre, 1 axis end, 2 other axis.
  std::size_t step() const { return points_.size(); }
};

}  // namespace cad::draw

/*
 * Makes an ordinate dimension from two picks. A typed X or Y between the picks fixes the axis;
 * that choice is kept in typed_axis_ and read by build when the second point arrives.
 */
#include "dimension/ordinate_dimension.h"

#include <cmath>

#include "cad/core/entity_factory.h"

namespace cad::dimensions {
namespace {

constexpr std::string_view kOrdinatePrompts[] = {"指定特征点", "指定引线端点 (X=沿X轴 / Y=沿Y轴)"};

}  // namespace

DimOrdinateCommand::DimOrdinateCommand() : PickDimensionCommand("DIMORDINATE", kOrdinatePrompts) {}

std::optional<CommandPrompt> DimOrdinateCommand::current_prompt() const {
  auto prompt = PickDimensionCommand::current_prompt();
  // Only while waiting for the leader end, the one prompt where handle_text accepts an axis.
  if (prompt && picked() == 1) prompt->requires_input = true;
  return prompt;
}

StepOutcome DimOrdinateCommand::handle_text(std::string_view text, Document&) {
  if (is_finished(command_status()) || picked() != 1) return StepOutcome::ignored();
  // Only these single letters, in either case, count. Any other text is ignored and leaves an
  // earlier choice in place.
  if (text == "X" || text == "x")
    typed_axis_ = dimension::Ordinate::Axis::X;
  else if (text == "Y" || text == "y")
    typed_axis_ = dimension::Ordinate::Axis::Y;
  else
    return StepOutcome::ignored();
  return StepOutcome::proceed();
}

DimensionEntity DimOrdinateCommand::build(std::span<const Point2D> picks, const Document&) const {
  using Axis = dimension::Ordinate::Axis;
  const Point2D feature = picks[0], leader_end = picks[1];
  // With no typed axis, the larger offset wins and ties go to X. Feature (0,0) and leader end
  // (10,3) give X, and the measurement is then the feature's x.
  const Axis axis = typed_axis_.value_or(
      std::abs(leader_end.x - feature.x) >= std::abs(leader_end.y - feature.y) ? Axis::X : Axis::Y);
  DimensionEntity dim =
      make::dimension(dimension::Ordinate{{feature.x, feature.y, 0.0}, {leader_end.x, leader_end.y, 0.0}, axis});
  dim.definition_point = dim.text_position = {leader_end.x, leader_end.y, 0.0};
  dim.actual_measurement = axis == Axis::X ? feature.x : feature.y;
  return dim;
}

}  // namespace cad::dimensions

#include "draw/circle_command.h"

#include "cad/core/entity_factory.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> CircleCommand::current_prompt() const {
  if (step_ == 1) return CommandPrompt{"指定圆心", {}, true, false, false};
  if (step_ == 2) return CommandPrompt{"指定半径或键入数值 [直径(D)]", {"直径(D)"}, true, false, true};
  return std::nullopt;
}

StepOutcome CircleCommand::track_pointer(Point2D point, const Document&) {
  cursor_ = point;
  return center_ ? StepOutcome::proceed() : StepOutcome::ignored();
}

StepOutcome CircleCommand::take_point(Point2D point, Document& doc) {
  if (step_ == 1) {
    center_ = point;
    step_ = 2;
    return StepOutcome::proceed();
  }
  const double radius = geom::distance(*center_, point);
  if (radius < kZeroLength) return StepOutcome::failed("半径不能为零");
  return make_circle(radius, doc);
}

StepOutcome CircleCommand::handle_value(double value, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (!center_) return StepOutcome::failed("请先指定圆心");
  if (value <= 0) return StepOutcome::failed("半径必须为正数");
  return make_circle(value, doc);
}

StepOutcome CircleCommand::make_circle(double radius, Document& doc) {
  created_ = add_with_current_properties(doc, make::circle({center_->x, center_->y, 0}, radius));
  step_ = 3;
  return StepOutcome::created(*created_);
}

std::optional<PreviewRecord> CircleCommand::preview_geometry() const {
  if (step_ != 2 || !center_ || !cursor_) return std::nullopt;
  return PreviewRecord{{*center_, *cursor_}, true, PreviewType::Circle};
}

std::optional<EntityRecord> CircleCommand::from_numbers(std::span<const double> a) {
  if (a.size() < 3) return std::nullopt;
  return make::circle({a[0], a[1], 0}, a[2]);
}

}  // namespace cad::draw

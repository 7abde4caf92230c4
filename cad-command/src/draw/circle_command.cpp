/*
 * Runs CIRCLE from one step byte: step 1 takes the centre, and step 2 takes a radius as a picked
 * point or a typed value, or a diameter after the D keyword. make_circle then adds the circle and
 * moves to step 3. The same byte is the command status, so 3 marks the circle made and
 * reset_command's 4 marks it cancelled.
 */
#include "draw/circle_command.h"

#include "cad/core/entity_factory.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> CircleCommand::current_prompt() const {
  if (step_ == 1) return CommandPrompt{"指定圆心", {}, true, false, false};
  // Once D is taken, the prompt drops its keyword list.
  if (step_ == 2 && diameter_) return CommandPrompt{"指定圆的直径", {}, true, false, true};
  if (step_ == 2) return CommandPrompt{"指定半径或键入数值 [直径(D)]", {"直径(D)"}, true, false, true};
  return std::nullopt;
}

StepOutcome CircleCommand::track_pointer(Point2D point, const Document&) {
  cursor_ = point;
  // Continue is returned only once a centre is held, so pointer moves before that ask for no
  // preview redraw.
  return center_ ? StepOutcome::proceed() : StepOutcome::ignored();
}

StepOutcome CircleCommand::take_point(Point2D point, Document& doc) {
  if (step_ == 1) {
    center_ = point;
    step_ = 2;
    return StepOutcome::proceed();
  }
  // Centre (0,0) and point (6,8) give a distance of 10: a radius of 10, or 5 when a diameter is
  // asked for.
  const double radius = geom::distance(*center_, point) / (diameter_ ? 2.0 : 1.0);
  // A second click on the centre gives no circle.
  if (radius < kZeroLength) return StepOutcome::failed("半径不能为零");
  return make_circle(radius, doc);
}

StepOutcome CircleCommand::handle_value(double value, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (!center_) return StepOutcome::failed("请先指定圆心");
  if (value <= 0) return StepOutcome::failed(diameter_ ? "直径必须为正数" : "半径必须为正数");
  // A typed 10 in diameter mode gives a radius of 5.
  return make_circle(diameter_ ? value / 2.0 : value, doc);
}

StepOutcome CircleCommand::handle_text(std::string_view text, Document&) {
  // D counts only at the radius prompt and only once.
  if (step_ != 2 || diameter_) return StepOutcome::ignored();
  // keyword_of trims and upper-cases, so " d " matches "D".
  const std::string keyword = keyword_of(text);
  if (keyword != "D" && keyword != "DIAMETER" && keyword != "直径") return StepOutcome::ignored();
  diameter_ = true;
  return StepOutcome::proceed();
}

StepOutcome CircleCommand::make_circle(double radius, Document& doc) {
  // The circle lies at z 0. created_ is what last_point reports.
  created_ = add_with_current_properties(doc, make::circle({center_->x, center_->y, 0}, radius));
  step_ = 3;
  return StepOutcome::created(*created_);
}

std::optional<PreviewRecord> CircleCommand::preview_geometry() const {
  // A preview needs both the centre and a cursor, and only while the radius is open.
  if (step_ != 2 || !center_ || !cursor_) return std::nullopt;
  // The preview's second point lies on the circle: half-way to the cursor
  // when the cursor marks a diameter.
  const Point2D on_circle =
      diameter_ ? Point2D{(center_->x + cursor_->x) / 2.0, (center_->y + cursor_->y) / 2.0} : *cursor_;
  return PreviewRecord{{*center_, on_circle}, true, PreviewType::Circle};
}

std::optional<EntityRecord> CircleCommand::from_numbers(std::span<const double> a) {
  // Numbers beyond the third are not read.
  if (a.size() < 3) return std::nullopt;
  return make::circle({a[0], a[1], 0}, a[2]);
}

}  // namespace cad::draw

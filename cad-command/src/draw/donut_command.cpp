/*
 * Runs DONUT in three stages held in step_: inner diameter, outer diameter, then any number of
 * centres. Diameters arrive through handle_value, either typed or converted by take_point from a
 * click. Each centre goes to place, which adds the circles and counts the donut. The command stays
 * open until finish, reached by a finish word or a right click, and finish needs at least one
 * donut placed.
 */
#include "draw/donut_command.h"

#include <fmt/format.h>

#include "cad/core/entity_factory.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> DonutCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (step_ == 0) return CommandPrompt{"指定圆环内径:", {}, true, false, true};
  if (step_ == 1) return CommandPrompt{"指定圆环外径:", {}, true, false, true};
  return CommandPrompt{fmt::format("指定圆环中心点或 [完成]（已放置 {}）:", placed_), {"完成"}, true, false, true};
}

StepOutcome DonutCommand::take_point(Point2D point, Document& doc) {
  // At the centre stage a click is a centre, not a diameter.
  if (step_ == 2) return place(point, doc);
  // A diameter shown as a point's distance from the origin.
  const double diameter = geom::length(point);
  if (diameter < kZeroLength) return StepOutcome::notice("请键入直径数值");
  return handle_value(diameter, doc);
}

StepOutcome DonutCommand::handle_value(double value, Document&) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (step_ == 0) {
    // An inner diameter of 0 is accepted and later places only the outer circle.
    if (value < 0) return StepOutcome::failed("直径不能为负");
    inner_ = value;
    step_ = 1;
    // status_ becomes 2 (running) once the inner diameter is taken.
    status_ = 2;
    return StepOutcome::proceed();
  }
  if (step_ == 1) {
    if (!inner_) return StepOutcome::failed("缺少内径");
    if (value <= 0) return StepOutcome::failed("外径必须为正");
    // Equal diameters are refused, e.g. inner 4 with outer 4.
    if (value <= *inner_) return StepOutcome::failed("外径必须大于内径");
    outer_ = value;
    step_ = 2;
    return StepOutcome::proceed();
  }
  // Values at the centre stage place nothing.
  return StepOutcome::notice("请指定中心点");
}

StepOutcome DonutCommand::place(Point2D center, Document& doc) {
  if (!inner_ || !outer_ || *inner_ >= *outer_) return StepOutcome::failed("内径必须小于外径");
  std::vector<EntityRecord> circles;
  // Diameters are halved: outer 10 and inner 4 give radii 5 and 2 about one centre.
  circles.push_back(make::circle(at_height(center), *outer_ / 2));
  if (*inner_ / 2 > kZeroLength) circles.push_back(make::circle(at_height(center), *inner_ / 2));
  // created_ is the last circle added, which is the inner one when there is one.
  created_ = add_all_with_current_properties(doc, std::move(circles)).back();
  ++placed_;
  // Continue rather than Created keeps the command at the centre prompt.
  return StepOutcome::proceed();
}

StepOutcome DonutCommand::handle_text(std::string_view text, Document&) {
  if (is_finished(command_status()) || !is_finish_word(keyword_of(text))) return StepOutcome::ignored();
  return finish();
}

StepOutcome DonutCommand::finish() {
  if (placed_ == 0) return StepOutcome::failed("请先放置至少一个圆环");
  status_ = 3;
  return StepOutcome::proceed();
}

}  // namespace cad::draw

/*
 * Builds an ellipse from points_ alone, where step() is the number of points taken. The centre and
 * the major axis end are appended. The third input, picked or typed, gives the other semi-axis and
 * is never stored. make_ellipse turns that length into a ratio to the major axis length and adds
 * the entity through made.
 */
#include "draw/ellipse_command.h"

#include <cmath>

#include "cad/core/entity_factory.h"
#include "cad/geom/angles.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::draw {

using geom::operator+;
using geom::operator-;
using geom::operator*;

std::optional<CommandPrompt> EllipseCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (step() == 0) return CommandPrompt{"指定椭圆中心", {}, true, false, false};
  if (step() == 1) return CommandPrompt{"指定主轴端点", {}, true, false, false};
  return CommandPrompt{"指定另一轴半径或键入数值", {}, true, false, true};
}

StepOutcome EllipseCommand::take_point(Point2D point, Document& doc) {
  if (step() == 0) return append(point);
  if (step() == 1) return take_axis_end(point);
  // Only the picked point's distance from the centre is used, not its direction.
  return make_ellipse(geom::distance(points_[0], point), doc);
}

StepOutcome EllipseCommand::take_axis_end(Point2D end) {
  // Coincident points would give a zero-length axis and an undefined ratio.
  if (same_point(points_[0], end)) return StepOutcome::failed("主轴端点不能与中心重合");
  // Coordinates so large that their difference overflows are refused.
  if (!geom::is_finite(end - points_[0])) return StepOutcome::failed(kOutOfRange);
  return append(end);
}

StepOutcome EllipseCommand::handle_value(double value, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  if (step() == 0) return StepOutcome::failed("当前步骤不接受数值");
  if (step() == 1) {
    // A distance from the centre towards the cursor.
    if (value <= 0) return StepOutcome::failed("数值必须为正");
    // Without a cursor the axis runs along +x. Centre (1,1), cursor (1,5) and value 3 give an axis
    // end at (1,4).
    const double angle = cursor_ ? geom::point_angle(points_[0], *cursor_) : 0.0;
    // A typed length is turned into a point so it passes the same checks as a click.
    return take_axis_end(points_[0] + Point2D{std::cos(angle), std::sin(angle)} * value);
  }
  if (value == 0) return StepOutcome::failed("短轴半径不能为零");
  if (value < 0) return StepOutcome::failed("数值必须为正");
  return make_ellipse(value, doc);
}

StepOutcome EllipseCommand::make_ellipse(double other_radius, Document& doc) {
  if (points_.size() < 2) return StepOutcome::failed("缺少必要点");
  if (other_radius < kZeroLength) return StepOutcome::failed("短轴半径不能为零");
  const Point2D center = points_[0];
  const Point2D axis = points_[1] - center;
  // An axis of length 10 with an other radius of 4 gives 0.4, and with 20 gives 2.
  const double ratio = other_radius / geom::length(axis);
  if (!std::isfinite(ratio)) return StepOutcome::failed(kOutOfRange);
  // The axis is passed as a vector from the centre, not as the end point.
  return made(add_with_current_properties(doc, make::ellipse(at_height(center), at_height(axis), ratio)));
}

std::optional<PreviewRecord> EllipseCommand::preview_geometry() const {
  if (points_.empty() || !cursor_ || is_finished(command_status())) return std::nullopt;
  // Centre and cursor after one point; centre, axis end and cursor after two.
  return PreviewRecord{points_and_cursor(), false, PreviewType::Ellipse};
}

}  // namespace cad::draw

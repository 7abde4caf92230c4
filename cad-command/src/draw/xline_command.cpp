/*
 * Builds an infinite construction line or a ray from two picks. The first pick is stored as the
 * origin. The second, if it differs from the origin and gives a finite difference, ends the
 * command by adding the entity with the current properties. The prompt and the preview read the
 * same point list, so both change once the origin is held.
 */
#include "draw/xline_command.h"

#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::draw {

using geom::operator+;
using geom::operator-;
using geom::operator*;

std::optional<CommandPrompt> XLineCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (points_.empty()) return CommandPrompt{"指定起点", {}, true, false, false};
  return CommandPrompt{ray_ ? "指定通过点" : "指定方向点", {}, true, false, false};
}

StepOutcome XLineCommand::take_point(Point2D point, Document& doc) {
  if (points_.empty()) return append(point);
  const Point2D origin = points_.front();
  // A second point equal to the origin would give a zero direction, so it is refused and the
  // command keeps waiting for the direction point.
  if (same_point(origin, point)) return StepOutcome::failed("方向点不能与起点重合");
  // For example, origin (1,2) and pick (4,6) give the direction (3,4), stored as is.
  const Point2D direction = point - origin;
  if (!geom::is_finite(direction)) return StepOutcome::failed(kOutOfRange);
  if (ray_) return made(add_with_current_properties(doc, Ray{EntityProperties::fresh(), at_height(origin), at_height(direction)}));
  return made(add_with_current_properties(doc, XLine{EntityProperties::fresh(), at_height(origin), at_height(direction)}));
}

std::optional<PreviewRecord> XLineCommand::preview_geometry() const {
  if (points_.empty() || !cursor_ || is_finished(command_status())) return std::nullopt;
  return PreviewRecord{points_and_cursor(), false, PreviewType::XLine};
}

}  // namespace cad::draw

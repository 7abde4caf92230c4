/*
 * RECTANGLE appends the first corner. The second corner makes a closed four-vertex polyline at
 * height 0 from rectangle_corners. Until then, the preview draws the same rectangle toward the
 * cursor.
 */
#include "draw/rectangle_command.h"

#include "cad/core/entity_factory.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> RectangleCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  return CommandPrompt{points_.empty() ? "指定第一个角点" : "指定对角点", {}, true, false, false};
}

StepOutcome RectangleCommand::take_point(Point2D point, Document& doc) {
  if (points_.empty()) return append(point);
  // A coincident corner is refused and the command keeps waiting for the opposite corner.
  if (same_point(points_.front(), point)) return StepOutcome::failed("对角点不能与第一个角点重合");
  const auto corners = rectangle_corners(points_.front(), point);
  return made(add_with_current_properties(doc, make::polyline(at_height(corners), true)));
}

std::optional<PreviewRecord> RectangleCommand::preview_geometry() const {
  if (points_.empty() || !cursor_ || is_finished(command_status())) return std::nullopt;
  const auto corners = rectangle_corners(points_.front(), *cursor_);
  return PreviewRecord{{corners.begin(), corners.end()}, true, PreviewType::Rectangle};
}

}  // namespace cad::draw

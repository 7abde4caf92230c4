/*
 * WIPEOUT takes a rectangle by default: the first corner is appended and the opposite corner gives
 * the four boundary points. Typing P switches to polygon mode, where points are appended until a
 * finish word or right click with at least three. F flips frame_, which becomes the entity's
 * draw_frame. Both options are accepted only before the first point. The boundary is added at
 * height 0.
 */
#include "draw/wipeout_command.h"

#include <fmt/format.h>

#include "cad/core/entity_factory.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> WipeoutCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  if (polygon_) {
    if (points_.empty()) return CommandPrompt{"指定多边形顶点:", {}, true, false, false};
    return CommandPrompt{fmt::format("指定下一点或 [完成]（已 {} 点）:", points_.size()), {"完成"}, true, true, false};
  }
  if (!points_.empty()) return CommandPrompt{"指定对角点:", {}, true, false, false};
  return CommandPrompt{fmt::format("指定第一个角点或 [多边形(P)/边框(F)]（当前={} 边框={}）:", polygon_ ? "多边形" : "矩形",
                                   frame_ ? "开" : "关"),
                       {"多边形", "边框"},
                       true,
                       true,
                       false};
}

StepOutcome WipeoutCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string keyword = keyword_of(text);
  // In polygon mode, the only word accepted is a finish word.
  if (polygon_) {
    if (is_finish_word(keyword)) return take_right_click(doc);
    if (reads_as_point(text)) return StepOutcome::ignored();
    return StepOutcome::failed("请指定点或完成");
  }
  // After the first rectangle corner, text is ignored.
  if (!points_.empty()) return StepOutcome::ignored();
  if (keyword == "P" || keyword == "POLYGON" || keyword == "多边形") {
    polygon_ = true;
  } else if (keyword == "F" || keyword == "FRAME" || keyword == "边框") {
    // Each F flips the setting, so typing F twice leaves the frame as it was.
    frame_ = !frame_;
  } else {
    if (reads_as_point(text)) return StepOutcome::ignored();
    return StepOutcome::failed("请指定角点，或 P/F");
  }
  // Choosing an option moves status_ to 2.
  status_ = 2;
  return StepOutcome::proceed();
}

StepOutcome WipeoutCommand::take_point(Point2D point, Document& doc) {
  // In polygon mode every point is appended.
  if (polygon_ || points_.empty()) return append(point);
  // A coincident corner is refused and the first corner is kept.
  if (same_point(points_.front(), point)) return StepOutcome::failed("对角点不能重合");
  const auto corners = rectangle_corners(points_.front(), point);
  return make_wipeout(corners, doc);
}

StepOutcome WipeoutCommand::take_right_click(Document& doc) {
  // In rectangle mode, right clicks are ignored.
  if (!polygon_) return StepOutcome::ignored();
  if (points_.size() < 3) return StepOutcome::failed("至少需要 3 个顶点");
  return make_wipeout(points_, doc);
}

StepOutcome WipeoutCommand::make_wipeout(std::span<const Point2D> boundary, Document& doc) {
  WipeoutEntity wipeout = make::wipeout(at_height(boundary));
  wipeout.draw_frame = frame_;
  return made(add_with_current_properties(doc, std::move(wipeout)));
}

}  // namespace cad::draw

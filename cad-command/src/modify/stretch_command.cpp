/*
 * Runs STRETCH as a sequence of clicks counted by points_. The first two clicks are the corners of
 * a crossing window, followed by a base point and a second point. The second point's offset from
 * the base goes to geom::stretch_entities, together with the window and the entities it crossed. A
 * dragged window may stand in for the two corner clicks, and any right click or cancel ends the
 * command.
 */
#include "modify/stretch_command.h"

#include "cad/command/selection/selection.h"
#include "cad/geom/edit.h"

namespace cad::modify {

std::optional<CommandPrompt> StretchCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  // points_.size() is the phase: 0 or 1 while the corners are taken, 2 while waiting for the base,
  // and 3 while waiting for the second point.
  switch (points_.size()) {
    case 0: return CommandPrompt{"STRETCH: 以交叉窗口选择对象: ", {}, true, false, false};
    case 1: return CommandPrompt{"STRETCH: 指定对角点: ", {}, true, false, false};
    case 2: return CommandPrompt{"STRETCH: 指定基点: ", {}, true, false, false};
    default: return CommandPrompt{"STRETCH: 指定第二点: ", {}, true, false, false};
  }
}

std::optional<PreviewRecord> StretchCommand::preview_geometry() const {
  if (!cursor_ || points_.empty() || is_finished(status_)) return std::nullopt;
  // The window while its second corner is sought, then the displacement.
  if (points_.size() == 1) return PreviewRecord{{points_[0], *cursor_}, true, PreviewType::Rectangle};
  if (points_.size() == 3) return PreviewRecord{{points_[2], *cursor_}, false, PreviewType::Line};
  return std::nullopt;
}

StepOutcome StretchCommand::take_window(Point2D a, Point2D b, const Document& doc) {
  // Passes true, so the selection is always made as a crossing window, whatever the caller's
  // window asked for.
  crossed_ = window_selection(doc, a, b, true);
  // An empty window drops the corners, so the next click starts a new window.
  if (crossed_.empty()) {
    points_.clear();
    return StepOutcome::notice("STRETCH: 未选择对象");
  }
  points_ = {a, b};
  return StepOutcome::notice("STRETCH: 已选 " + std::to_string(crossed_.size()) + " 个对象");
}

StepOutcome StretchCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Move:
      cursor_ = input.point;
      // Only the two phases that have a preview ask for a redraw when the pointer moves.
      return points_.size() == 1 || points_.size() == 3 ? StepOutcome::proceed() : StepOutcome::ignored();
    // A right click cancels at any phase, just as a cancel does; there is no confirming step.
    case CommandInput::Kind::RightClick:
    case CommandInput::Kind::Cancel:
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::Point:
      break;
  }
  status_ = CommandStatus::Running;
  if (points_.size() == 1) return take_window(points_[0], input.point, doc);
  if (points_.size() < 3) {
    points_.push_back(input.point);
    return StepOutcome::proceed();
  }
  // The displacement is the second point minus the base: a base of (10, 10) and a click at (15,
  // 12) stretch by (5, 2).
  const Point2D base = points_[2];
  const std::size_t count =
      geom::stretch_entities(doc, crossed_, points_[0], points_[1], input.point.x - base.x, input.point.y - base.y)
          .ids.size();
  status_ = CommandStatus::Completed;
  return StepOutcome::notice("STRETCH 完成: " + std::to_string(count) + " 个对象");
}

// A dragged window stands for the two corners, whichever way it was dragged.
StepOutcome StretchCommand::handle_window_select(double x1, double y1, double x2, double y2, bool /*crossing*/,
                                                 Document& doc) {
  // Once the window is set, a dragged window is ignored.
  if (is_finished(status_) || points_.size() >= 2) return StepOutcome::ignored();
  status_ = CommandStatus::Running;
  return take_window({x1, y1}, {x2, y2}, doc);
}

}  // namespace cad::modify

#include "modify/stretch_command.h"

#include "cad/command/selection/selection.h"
#include "cad/geom/edit.h"

namespace cad::modify {

std::optional<CommandPrompt> StretchCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  return CommandPrompt{"以交叉窗口选择对象，然后指定基点和第二点: ", {}, true, false, false};
}

std::optional<PreviewRecord> StretchCommand::preview_geometry() const {
  if (!cursor_ || points_.empty() || is_finished(status_)) return std::nullopt;
  // The window while its second corner is sought, then the displacement.
  if (points_.size() == 1) return PreviewRecord{{points_[0], *cursor_}, true, PreviewType::Rectangle};
  if (points_.size() == 3) return PreviewRecord{{points_[2], *cursor_}, false, PreviewType::Line};
  return std::nullopt;
}

StepOutcome StretchCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Move:
      cursor_ = input.point;
      return points_.empty() ? StepOutcome::ignored() : StepOutcome::proceed();
    case CommandInput::Kind::RightClick:
    case CommandInput::Kind::Cancel:
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::Point:
      break;
  }
  status_ = CommandStatus::Running;
  if (points_.size() < 3) {
    points_.push_back(input.point);
    return StepOutcome::proceed();
  }
  const Point2D base = points_[2];
  const std::vector<EntityId> crossed = window_selection(doc, points_[0], points_[1], true);
  const std::size_t count =
      geom::stretch_entities(doc, crossed, points_[0], points_[1], input.point.x - base.x, input.point.y - base.y)
          .ids.size();
  status_ = CommandStatus::Completed;
  return StepOutcome::notice("STRETCH 完成: " + std::to_string(count) + " 个对象");
}

// A dragged window stands for the two corners, whichever way it was dragged.
StepOutcome StretchCommand::handle_window_select(double x1, double y1, double x2, double y2, bool /*crossing*/,
                                                 Document& /*doc*/) {
  if (is_finished(status_) || !points_.empty()) return StepOutcome::ignored();
  status_ = CommandStatus::Running;
  points_ = {{x1, y1}, {x2, y2}};
  return StepOutcome::proceed();
}

}  // namespace cad::modify

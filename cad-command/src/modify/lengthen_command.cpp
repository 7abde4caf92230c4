/*
 * Lengthens each picked entity by kStep in Delta mode, one pick at a time, until a right click
 * completes the command.
 */
#include "modify/lengthen_command.h"

#include "cad/geom/lengthen.h"
#include "cad/geom/pick.h"
#include "missed_pick.h"

namespace cad::modify {

std::optional<CommandPrompt> LengthenCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  return CommandPrompt{"选择要拉长的对象 (点击选择, 右键完成): ", {}, true, false, false};
}

StepOutcome LengthenCommand::take_right_click(Document& /*doc*/) {
  status_ = CommandStatus::Completed;
  return StepOutcome::proceed();
}

StepOutcome LengthenCommand::take_point(Point2D point, Document& doc) {
  status_ = CommandStatus::Running;
  const auto hit = geom::pick_edit_entity(doc, point);
  if (!hit) return missed_pick(command_name());
  // A pick whose entity can't be lengthened is ignored, and the command keeps waiting for picks.
  if (!geom::lengthen_entity(doc, *hit, geom::LengthenMode::Delta, kStep, true)) return StepOutcome::ignored();
  return StepOutcome::proceed();
}

}  // namespace cad::modify

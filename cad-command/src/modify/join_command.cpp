/*
 * Gathers entities for JOIN by single picks and selection windows, keeping first-seen order in
 * selected_ and using members_ to drop repeats. A right click or an empty text entry then joins
 * them. join always ends the command, whether it merged anything or not.
 */
#include "modify/join_command.h"

#include "cad/command/selection/selection.h"
#include "cad/geom/join.h"
#include "cad/geom/pick.h"
#include "missed_pick.h"

namespace cad::modify {

std::optional<CommandPrompt> JoinCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  std::string message = selected_.empty()
                            ? "选择要合并的对象 (点击选择, 右键/Enter 完成): "
                            : "JOIN: 已选 " + std::to_string(selected_.size()) + " 个（继续点击添加，右键/Enter 合并）: ";
  return CommandPrompt{std::move(message), {}, true, true, false};
}

void JoinCommand::select(const EntityId& id) {
  status_ = CommandStatus::Running;
  // The set tells whether an id is new; only new ids enter the ordered list that is passed to
  // join_entities.
  if (members_.insert(id).second) selected_.push_back(id);
}

StepOutcome JoinCommand::join(Document& doc) {
  status_ = CommandStatus::Completed;
  // Fewer than two entities end the command with a notice and no change.
  if (selected_.size() < 2) return StepOutcome::notice("JOIN: 至少选择 2 个对象才能合并");
  if (!geom::join_entities(doc, selected_)) return StepOutcome::notice("JOIN: 无可合并的对象（端点不相连）");
  return StepOutcome::notice("JOIN: 合并成功，" + std::to_string(selected_.size()) + " 个对象合并为 1 条多段线");
}

StepOutcome JoinCommand::take_point(Point2D point, Document& doc) {
  const auto hit = geom::pick_edit_entity(doc, point);
  if (!hit) return missed_pick(command_name());
  select(*hit);
  return StepOutcome::proceed();
}

StepOutcome JoinCommand::handle_window_select(double x1, double y1, double x2, double y2, bool crossing,
                                              Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  for (const EntityId& id : window_selection(doc, {x1, y1}, {x2, y2}, crossing)) select(id);
  return StepOutcome::proceed();
}

StepOutcome JoinCommand::handle_text(std::string_view text, Document& doc) {
  // Typed words are ignored; only an empty entry, as from Enter, joins.
  if (is_finished(status_) || !text.empty()) return StepOutcome::ignored();
  return join(doc);
}

}  // namespace cad::modify

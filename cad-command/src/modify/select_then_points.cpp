/*
 * Carries an editing command through two phases, divided by selecting_. In the selection phase,
 * clicks, dragged windows and the preselection add entities to selected_, while members_ keeps out
 * duplicates. The point phases that follow come from a subclass through point_prompt, take_point,
 * take_text and take_value. A right click or Enter ends the selection through confirm_selection,
 * and the subclass hooks decide what an empty selection does. took_input moves status_ from Active
 * to Running on the first accepted input.
 */
#include "modify/select_then_points.h"

#include "cad/command/preselection.h"
#include "cad/command/selection/selection.h"
#include "cad/core/number_text.h"
#include "cad/geom/pick.h"
#include "missed_pick.h"

namespace cad::modify {

std::optional<CommandPrompt> SelectThenPointsCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  if (!selecting_) return point_prompt();
  // Before anything is picked, the prompt names confirm_word; after that, selected_prompt shows
  // the count, so three picks give "NAME: 已选 3 个…".
  std::string message =
      selected_.empty() ? name_ + ": 选择对象（点击添加，右键/Enter " + std::string(confirm_word()) + "）: "
                        : selected_prompt(selected_.size());
  return CommandPrompt{std::move(message), {}, true, true, false};
}

std::string SelectThenPointsCommand::selected_prompt(std::size_t count) const {
  return name_ + ": 已选 " + std::to_string(count) + " 个（右键/Enter " + std::string(after_selection()) + "）: ";
}

void SelectThenPointsCommand::took_input() {
  if (status_ == CommandStatus::Active) status_ = CommandStatus::Running;
}

void SelectThenPointsCommand::select(const EntityId& id) {
  // members_ answers the duplicate test while selected_ keeps click order; picking the same entity
  // twice adds it once.
  if (members_.insert(id).second) selected_.push_back(id);
}

StepOutcome SelectThenPointsCommand::finish_selection() {
  selecting_ = false;
  return StepOutcome::proceed();
}

StepOutcome SelectThenPointsCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Cancel:
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::Move:
      // The cursor is stored even while selecting, so cursor() already holds the latest position
      // when the point phases begin.
      cursor_ = input.point;
      // Only the point phases draw a rubber band.
      return !selecting_ && preview_geometry() ? StepOutcome::proceed() : StepOutcome::ignored();
    case CommandInput::Kind::RightClick:
    case CommandInput::Kind::Point:
      took_input();
      if (selecting_) return selection_input(input, doc);
      if (input.kind == CommandInput::Kind::Point) return take_point(input.point, doc);
      // A right click after the selection cancels the command.
      reset_command();
      return StepOutcome::cancelled();
  }
  return StepOutcome::ignored();
}

StepOutcome SelectThenPointsCommand::selection_input(const CommandInput& input, Document& doc) {
  if (input.kind == CommandInput::Kind::Point) {
    // A miss says so and keeps asking.
    const auto hit = geom::pick_edit_entity(doc, input.point);
    if (!hit) return missed_pick(name_);
    select(*hit);
    return StepOutcome::proceed();
  }
  // A right click with a selection confirms it. With none, the command's own nothing_selected
  // answer wins, and otherwise right_click_cancels_empty_selection decides between cancelling and
  // ignoring.
  if (!selected_.empty()) return confirm_selection(doc);
  if (auto answer = nothing_selected()) return std::move(*answer);
  if (!right_click_cancels_empty_selection()) return StepOutcome::ignored();
  reset_command();
  return StepOutcome::cancelled();
}

StepOutcome SelectThenPointsCommand::handle_window_select(double x1, double y1, double x2, double y2, bool crossing,
                                                          Document& doc) {
  if (is_finished(status_) || !selecting_) return StepOutcome::ignored();
  took_input();
  // Every entity the window reports is added, with duplicates dropped by select, and the phase
  // stays open for more picks.
  for (const EntityId& id : window_selection(doc, {x1, y1}, {x2, y2}, crossing)) select(id);
  return StepOutcome::proceed();
}

StepOutcome SelectThenPointsCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  if (!selecting_) {
    took_input();
    return take_text(text, doc);
  }
  // Only empty text (Enter) or "done" in any case ends the selection; any other text is ignored
  // and does not mark the command as running.
  const bool confirms = text.empty() || equals_ignoring_ascii_case(text, "done");
  if (!confirms) return StepOutcome::ignored();
  if (selected_.empty()) {
    auto answer = nothing_selected();
    return answer ? std::move(*answer) : StepOutcome::ignored();
  }
  took_input();
  return confirm_selection(doc);
}

StepOutcome SelectThenPointsCommand::handle_value(double value, Document& doc) {
  // Typed numbers are ignored until the selection phase is over.
  if (is_finished(status_) || selecting_) return StepOutcome::ignored();
  took_input();
  return take_value(value, doc);
}

bool SelectThenPointsCommand::use_preselection(std::string_view text) {
  if (!selecting_) return false;
  const std::size_t before = selected_.size();
  for (const EntityId& id : ids_from_preselection(text)) select(id);
  // When no id is new, the selection phase stays open; otherwise the phase ends directly, without
  // calling confirm_selection.
  if (selected_.size() == before) return false;
  selecting_ = false;
  return true;
}

}  // namespace cad::modify
